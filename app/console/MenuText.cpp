#include "console/MenuText.hpp"

#include "platform/ui/MenuLayout.hpp"

#include "console/ConsoleText.hpp"
#include "console/NameSuggestions.hpp"
#include "console/ProgramWindows.hpp"
#include "model/CanonicalText.hpp"
#include "platform/ui/Control.hpp"

#include <algorithm>
#include <string_view>

namespace tilmora {

using platform::ModifierFlags;
using platform::ui::Menu;
using platform::ui::MenuItem;

namespace {

/// Whether the submenu makes its items only when it opens.
bool fillsWhenOpened(const Menu& submenu) {
    return !submenu.delegate.expired();
}

void describeInto(std::string& out, Menu& menu, std::vector<std::string>& path, std::size_t depth) {
    const std::string indent(depth * 2, ' ');
    std::size_t shown = 0;
    std::size_t more = 0;
    for (const auto& item : menu.items()) {
        if (item->isHidden) continue;
        if (shown == MenuText::maxItemsShown) {
            ++more;
            continue;
        }
        ++shown;
        out += indent;
        out += MenuText::line(*item);
        if (!item->hasSubmenu() || item->isSeparatorItem()) {
            out += "\n";
            continue;
        }
        path.push_back(MenuText::name(*item));
        auto& submenu = *item->submenu();
        if (fillsWhenOpened(submenu)) {
            out += " (see menu " + MenuText::pathText(path) + ")\n";
        } else {
            out += "\n";
            submenu.update();
            describeInto(out, submenu, path, depth + 1);
        }
        path.pop_back();
    }
    if (more > 0) out += indent + "… and " + std::to_string(more) + " more\n";
}

/// Whether `text` is a chord hint as the program writes one after a title's TAB: modifier glyphs
/// (⌃⌥⇧⌘), then the key's one glyph ("⌃⌥←", "⇧⌘O"); or "…" alone (a key without a glyph, such
/// as a function key, which may make a chord by itself).
bool isChordHint(std::string_view text) {
    static constexpr std::string_view modifiers[] = {"⌃", "⌥", "⇧", "⌘"};
    if (text == "…") return true;
    const std::size_t whole = text.size();
    for (bool more = true; more;) {
        more = false;
        for (const auto glyph : modifiers)
            if (text.size() > glyph.size() && text.starts_with(glyph)) {
                text.remove_prefix(glyph.size());
                more = true;
            }
    }
    if (text.empty() || text.size() == whole) return false;
    // One UTF-8 character: a lead byte and its continuation bytes.
    const auto lead = static_cast<unsigned char>(text[0]);
    const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length != text.size()) return false;
    return std::all_of(text.begin() + 1, text.end(),
                       [](char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }) &&
           static_cast<unsigned char>(text[0]) >= 0x20 && text[0] != '\x7F';
}

/// Where the TAB before the item's chord hint stands: the title's last TAB when a chord hint
/// follows it; npos when the title has none (a TAB inside a name, a layout's say, is the name's).
std::size_t hintSeparator(const std::string& title) {
    const auto tab = title.rfind('\t');
    if (tab == std::string::npos || !isChordHint(std::string_view(title).substr(tab + 1))) return std::string::npos;
    return tab;
}

} // namespace

std::string MenuText::describe(Menu& menu, const std::vector<std::string>& path) {
    std::string out;
    auto at = path;
    describeInto(out, menu, at, 0);
    return out;
}

std::string MenuText::name(const MenuItem& item) {
    return titleName(item.title);
}

std::string MenuText::titleName(const std::string& title) {
    return title.substr(0, hintSeparator(title));
}

std::string MenuText::describeOpen() {
    const auto open = ProgramWindows::openMenus();
    std::string out;
    std::vector<std::string> path;
    for (std::size_t level = 0; level < open.size(); ++level) {
        const auto& menu = *open[level];
        const auto& layout = menu.layout();
        out += level == 0 ? std::string("menu") : "menu " + pathText(path);
        out += " frame " + ConsoleText::frame(layout.frame) + "\n";
        const std::string indent(2 * level, ' ');
        const auto& items = menu.menu()->items();
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (items[i]->isHidden) continue;
            out += indent + line(*items[i]) + " frame " + ConsoleText::frame(layout.itemFrames[i]);
            if (static_cast<long>(i) == menu.highlighted()) out += " highlighted";
            // A menu taller than its screen shows a part of its rows; the rest wait for a scroll.
            if (!layout.frame.contains(layout.itemFrames[i])) out += " scrolled-out";
            out += "\n";
        }
        if (menu.highlighted() >= 0) path.push_back(name(*items[static_cast<std::size_t>(menu.highlighted())]));
    }
    return out;
}

std::string MenuText::opened() {
    return describeOpen();
}

std::string MenuText::picked(const platform::ui::MenuRecord& record) {
    if (!record.attended) return {};
    if (record.itemTitles.empty()) return "the menu has no items: nothing opened\n";
    if (!record.picked) return {};
    std::vector<std::string> names;
    for (const auto& title : record.pickedPath)
        names.push_back(titleName(title));
    return "picked " + pathText(names) + "\n";
}

std::string MenuText::line(const MenuItem& item) {
    if (item.isSeparatorItem()) return "---";
    std::string out;
    if (item.state == platform::ui::ControlState::on) out += "✓ ";
    // A title may come from a file (a layout's name): its control characters print escaped (a
    // TAB inside it too), so that it stays on its line and whole; the TAB before the chord hint is
    // the listing's own.
    out += ConsoleText::controlsEscaped(name(item));
    if (item.hasSubmenu()) out += " ▸";
    if (!item.isEnabled) out += " (disabled)";
    if (const auto tab = hintSeparator(item.title); tab != std::string::npos)
        out += "\t" + ConsoleText::controlsEscaped(item.title.substr(tab + 1));
    if (const auto key = platform::ui::MenuLayout::keyEquivalentText(item); !key.empty()) out += " [" + ConsoleText::controlsEscaped(key) + "]";
    return out;
}

std::shared_ptr<MenuItem> MenuText::find(Menu& menu, const std::vector<std::string>& path) {
    Menu* current = &menu;
    std::shared_ptr<MenuItem> found;
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (!current) return nullptr;
        found = nullptr;
        // The first item whose name is the step's as it stands, then the first whose name is it in
        // its ASCII spelling; both canonically equal (a composed "é" names a decomposed one).
        for (const bool exact : {true, false}) {
            const std::string wanted = exact ? path[i] : ConsoleText::asciiSpelling(path[i]);
            for (const auto& item : current->items())
                if (!item->isHidden && !item->isSeparatorItem() &&
                    CanonicalText::equal(exact ? name(*item) : ConsoleText::asciiSpelling(name(*item)),
                                         wanted)) {
                    found = item;
                    break;
                }
            if (found) break;
        }
        if (!found) return nullptr;
        current = found->submenu().get();
        if (current && i + 1 < path.size()) current->update();
    }
    return found;
}

CommandError MenuText::missing(Menu& menu, const std::vector<std::string>& path) {
    Menu* current = &menu;
    std::string where;
    std::size_t step = 0;
    for (std::size_t i = 0; i + 1 < path.size(); ++i) {
        const auto item = find(menu, {path.begin(), path.begin() + static_cast<long>(i) + 1});
        if (!item || !item->submenu()) break;
        current = item->submenu().get();
        current->update();
        where = " in " + ConsoleText::quote(path[i]);
        step = i + 1;
    }
    std::vector<std::string> known;
    for (const auto& item : current->items())
        if (!item->isHidden && !item->isSeparatorItem()) known.push_back(name(*item));
    const std::string listedBy =
        step == 0 ? "`menu`"
                  : "`menu " + pathText({path.begin(), path.begin() + static_cast<long>(step)}) + "`";
    return NameSuggestions::unknown("no menu item " + pathText(path),
                                    path.empty() ? std::string() : path[step], known, "items" + where, true,
                                    listedBy);
}

std::string MenuText::pathText(const std::vector<std::string>& path) {
    std::string out;
    for (const auto& name : path) {
        if (!out.empty()) out += " > ";
        out += ConsoleText::quote(name);
    }
    return out;
}

} // namespace tilmora
