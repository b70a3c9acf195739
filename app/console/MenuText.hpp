#pragma once

#include "console/CommandError.hpp"
#include "platform/control/UISimulator.hpp"
#include "platform/ui/Menu.hpp"

#include <memory>
#include <string>
#include <vector>

namespace tilmora {

/// How the console prints an open menu and finds its items. An item is named by its title's text
/// before the TAB that precedes its chord hint: the title's last TAB, when what follows it is a
/// chord hint (modifier glyphs, then one key glyph: "⌃⌥←"; or "…" alone). Any other TAB is part of the name (a
/// layout's or a display's name may hold one). Main thread.
class MenuText {
public:
    /// The most items printed of one menu; "… and K more" stands for the rest.
    static constexpr std::size_t maxItemsShown = 100;

    /// One line per shown item of `menu` (hidden items left out), submenus' items after their
    /// item: two spaces per submenu level, "✓ " when on, the item's name, " ▸" for
    /// a submenu, " (disabled)", then TAB + the chord hint when there is one, and " [⇧⌘O]" for a
    /// key equivalent. Separators print "---". Each line ends in "\n"; the titles' control
    /// characters print escaped (`ConsoleText::controlsEscaped`, a TAB inside the name as "\t"), so one item is one line. Submenus are brought up to
    /// date (automatic enabling) as opening them would; a submenu that fills itself when it opens
    /// (it has a delegate, as Custom Layouts has) stays closed, as a person sees it before opening
    /// it, its line ending in the hint " (see menu "PATH")". Of a menu of more than
    /// `maxItemsShown` items the first are printed, then "… and K more". `path` is the path of
    /// `menu` itself from the top menu (empty for the top menu), which the hints name.
    static std::string describe(platform::ui::Menu& menu, const std::vector<std::string>& path = {});
    /// The menus open now (`ProgramWindows::openMenus`), as `ui show "menu"` prints them: for each
    /// open menu a line "menu frame X Y W H" (a submenu: "menu "PATH" frame ..."), then one line an
    /// item as `line` gives it, indented two spaces a submenu level, followed by " frame X Y W H"
    /// (global points, y up) and " highlighted" for the highlighted one. Hidden items are left out.
    /// Empty when no menu is open.
    static std::string describeOpen();
    /// What the console prints as a menu opens (the status menu, a pop-up button's, a context
    /// menu): its items with their frames, as `describeOpen` prints them.
    static std::string opened();
    /// What the console prints as a menu a person was shown closes: "picked PATH\n" (the chosen
    /// item's path of names, as `menu pick` prints it) when the person chose an item, "the menu
    /// has no items: nothing opened\n" for a menu without items; empty otherwise (dismissed, or a
    /// scripted pick, which `menu pick` prints itself).
    static std::string picked(const platform::ui::MenuRecord& record);
    /// The line of one item, without indentation and without "\n".
    static std::string line(const platform::ui::MenuItem& item);
    /// The title's text before the TAB of its chord hint; the whole title when it has none.
    static std::string name(const platform::ui::MenuItem& item);
    static std::string titleName(const std::string& title);

    /// The item reached by following `path` (names, from the top menu down through submenus): at
    /// each step the first shown item, in menu order, whose name is canonically equal to the step
    /// (`CanonicalText::equal`: a composed "é" and "e" with U+0301 are one name), else the first
    /// whose name is in the ASCII spelling (`ConsoleText::asciiSpelling`: "x" for "×"). `menu`,
    /// `menu pick` and `expect menu` all resolve their paths here, so they name the same item.
    /// Null when a step names no shown item or passes an item without a submenu. Submenus passed
    /// through are brought up to date (filled) as opening them would.
    static std::shared_ptr<platform::ui::MenuItem> find(platform::ui::Menu& menu,
                                                        const std::vector<std::string>& path);
    /// Why `path` finds no item in `menu`: "no menu item PATH", the nearest names of the deepest
    /// menu the path reaches ("; did you mean "Right Half"?") with the command that prints that
    /// menu ("`menu`", "`menu "SUB"`"), or, when none is near, its shown items (no separators) as
    /// `NameSuggestions::unknown` lists them, "items" or "items in "SUB"" when that is a submenu.
    static CommandError missing(platform::ui::Menu& menu, const std::vector<std::string>& path);
    /// `path` as the console prints it: each name quoted, joined by " > ".
    static std::string pathText(const std::vector<std::string>& path);
};

} // namespace tilmora
