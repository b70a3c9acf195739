#include "platform/ui/MenuTracking.hpp"

#include "platform/dispatch/MainThread.hpp"

#include "platform/desktop/NSScreen.hpp"
#include "platform/input/EventQueue.hpp"
#include "platform/input/KeyCode.hpp"
#include "platform/input/KeyboardLayout.hpp"

#include "platform/ui/Application.hpp"
#include "platform/ui/ModalAttendance.hpp"
#include "platform/ui/Runtime.hpp"
#include "platform/internal/UiScript.hpp"

#include <algorithm>
#include <cctype>

namespace platform::ui {

namespace {

/// The state of an attended session.
struct Session {
    std::vector<MenuTracking::OpenMenu> levels;
    std::shared_ptr<MenuItem> chosen;
    bool done = false;
    Rect screen;
};

Menu* tracked = nullptr;
const Responder* trackedOpener = nullptr;
Session* session = nullptr;

/// Where a menu may show on the screen that holds `p` (else the first screen): the screen below
/// its menu bar. Empty without screens.
Rect screenAt(Point p) {
    const auto screens = NSScreen::screens();
    if (screens.empty()) return {};
    auto chosen = screens.front();
    for (const auto& s : screens)
        if (s.frame().contains(p)) chosen = s;
    const Rect f = chosen.frame();
    return {f.minX(), f.minY(), f.size.width, chosen.visibleFrame().maxY() - f.minY()};
}

bool selectable(const MenuItem& item) {
    return !item.isHidden && !item.isSeparatorItem() && item.isEnabled;
}

void willOpen(Menu& menu) {
    menu.update();
    if (auto d = menu.delegate.lock()) d->menuWillOpen(menu);
}

void didClose(Menu& menu) {
    if (auto d = menu.delegate.lock()) d->menuDidClose(menu);
}

/// Closes the submenus shown after level `keep`.
void closeAfter(Session& s, std::size_t keep) {
    while (s.levels.size() > keep + 1) {
        auto menu = s.levels.back().menu;
        s.levels.pop_back();
        didClose(*menu);
    }
}

/// Opens the submenu of the highlighted item of level `at` beside it (closing deeper ones first).
void openSubmenu(Session& s, std::size_t at) {
    auto& level = s.levels[at];
    const auto item = level.menu->itemAt(static_cast<std::size_t>(level.highlighted));
    if (!item || !item->hasSubmenu()) return;
    if (s.levels.size() > at + 1 && s.levels[at + 1].menu == item->submenu()) return;
    closeAfter(s, at);
    auto submenu = item->submenu();
    willOpen(*submenu);
    const auto layout = MenuLayout::beside(*submenu, level.layout.frame,
                                           level.layout.itemFrames[static_cast<std::size_t>(level.highlighted)], s.screen);
    s.levels.push_back({submenu, layout, -1});
}

void choose(Session& s, const std::shared_ptr<MenuItem>& item) {
    if (!item || !selectable(*item) || item->hasSubmenu()) return;
    s.chosen = item;
    s.done = true;
}

/// The open level and item under `p`, deepest first; level -1 when none holds it.
std::pair<long, long> under(const Session& s, Point p) {
    for (long i = static_cast<long>(s.levels.size()) - 1; i >= 0; --i) {
        const auto& layout = s.levels[static_cast<std::size_t>(i)].layout;
        if (layout.frame.contains(p)) return {i, layout.itemAt(p)};
    }
    return {-1, -1};
}

void hover(Session& s, Point p) {
    const auto [level, index] = under(s, p);
    if (level < 0) {
        // Off the menus the deepest one loses its highlight; the submenus stay.
        if (s.levels.size() == 1) s.levels.back().highlighted = -1;
        return;
    }
    auto& open = s.levels[static_cast<std::size_t>(level)];
    const auto item = index >= 0 ? open.menu->itemAt(static_cast<std::size_t>(index)) : nullptr;
    open.highlighted = item && selectable(*item) ? index : -1;
    if (open.highlighted >= 0 && item->hasSubmenu())
        openSubmenu(s, static_cast<std::size_t>(level));
    else
        closeAfter(s, static_cast<std::size_t>(level));
}

/// The level the keys act on: the deepest with a highlighted item, else the first.
std::size_t keyLevel(const Session& s) {
    for (std::size_t i = s.levels.size(); i-- > 0;)
        if (s.levels[i].highlighted >= 0) return i;
    return 0;
}

void moveHighlight(Session& s, int step, std::size_t at) {
    auto& level = s.levels[at];
    const long count = static_cast<long>(level.menu->numberOfItems());
    long i = level.highlighted;
    for (long n = 0; n < count; ++n) {
        i = i < 0 ? (step > 0 ? 0 : count - 1) : (i + step + count) % count;
        if (selectable(*level.menu->itemAt(static_cast<std::size_t>(i)))) {
            level.highlighted = i;
            level.layout.scrollToShow(static_cast<std::size_t>(i));
            closeAfter(s, at);
            return;
        }
    }
}

/// The ASCII character the event's key types with no modifier on the current layout ("/" for the
/// key of "?"); empty when there is none.
std::string unmodifiedCharacter(const NSEvent& event) {
    const auto layout = TISGetInputSourceProperty(TISCopyCurrentASCIICapableKeyboardLayoutInputSource(),
                                                  kTISPropertyUnicodeKeyLayoutData);
    std::uint32_t dead = 0;
    char16_t buffer[4];
    std::size_t length = 0;
    if (!layout || UCKeyTranslate(layout.get(), event.keyCode, kUCKeyActionDisplay, 0, LMGetKbdType(),
                                  kUCKeyTranslateNoDeadKeysMask, &dead, std::size(buffer), &length,
                                  buffer) != noErr ||
        length != 1 || buffer[0] >= 0x80)
        return {};
    return std::string(1, static_cast<char>(buffer[0]));
}

/// The enabled item of `menu` or its submenus whose key equivalent `event` presses. An equivalent
/// with Shift names the key as it types unshifted: "/" with Command and Shift is pressed by ⇧⌘/,
/// whose characters are "?".
std::shared_ptr<MenuItem> keyEquivalentItem(Menu& menu, const NSEvent& event, int depth = 0) {
    if (depth > 16) return nullptr;
    const ModifierFlags relevant = ModifierFlags::command | ModifierFlags::option | ModifierFlags::control |
                                   ModifierFlags::shift;
    const ModifierFlags pressed = event.modifierFlags & relevant;
    std::string key = event.charactersIgnoringModifiers;
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
    const std::string unshifted = pressed.contains(ModifierFlags::shift) ? unmodifiedCharacter(event) : "";
    for (const auto& item : menu.items()) {
        if (item->isHidden || item->isSeparatorItem()) continue;
        if (item->hasSubmenu()) {
            item->submenu()->update();
            if (auto found = keyEquivalentItem(*item->submenu(), event, depth + 1)) return found;
            continue;
        }
        if (item->keyEquivalent.empty() || !item->isEnabled) continue;
        std::string own = item->keyEquivalent;
        const bool upper = own.size() == 1 && std::isupper(static_cast<unsigned char>(own[0]));
        std::transform(own.begin(), own.end(), own.begin(), [](unsigned char c) { return std::tolower(c); });
        ModifierFlags mask = item->keyEquivalentModifierMask & relevant;
        if (upper) mask = mask | ModifierFlags::shift;
        if ((own == key || own == unshifted) && mask == pressed) return item;
    }
    return nullptr;
}

void moveHighlight(Session& s, int step) {
    moveHighlight(s, step, keyLevel(s));
}

/// Opens the submenu of the highlighted item of level `at` and highlights its first item.
void enterSubmenu(Session& s, std::size_t at) {
    openSubmenu(s, at);
    if (s.levels.size() > at + 1 && s.levels[at + 1].highlighted < 0) moveHighlight(s, 1, at + 1);
}

void handleKey(Session& s, const NSEvent& event) {
    switch (event.keyCode) {
    case keyCode::escape:
        s.done = true;
        return;
    case keyCode::downArrow:
        moveHighlight(s, 1);
        return;
    case keyCode::upArrow:
        moveHighlight(s, -1);
        return;
    case keyCode::rightArrow: {
        const std::size_t at = keyLevel(s);
        if (s.levels[at].highlighted >= 0) enterSubmenu(s, at);
        return;
    }
    case keyCode::leftArrow: {
        const std::size_t at = keyLevel(s);
        if (at > 0 && s.levels[at].highlighted >= 0) {
            s.levels[at].highlighted = -1;
            closeAfter(s, at - 1);
        } else if (at > 0) {
            closeAfter(s, at - 1);
        }
        return;
    }
    case keyCode::returnKey:
    case keyCode::enter:
    case keyCode::space: {
        const std::size_t at = keyLevel(s);
        auto& level = s.levels[at];
        if (level.highlighted < 0) return;
        const auto item = level.menu->itemAt(static_cast<std::size_t>(level.highlighted));
        if (item->hasSubmenu()) {
            enterSubmenu(s, at);
        } else {
            choose(s, item);
        }
        return;
    }
    default:
        if (event.isARepeat) return;
        choose(s, keyEquivalentItem(*s.levels.front().menu, event));
    }
}

/// The titles of the items from `menu` down to `item`; empty when it is not there.
bool pathTo(const Menu& menu, const MenuItem* item, std::vector<std::string>& path, int depth = 0) {
    if (depth > 16) return false;
    for (const auto& i : menu.items()) {
        path.push_back(i->title);
        if (i.get() == item) return true;
        if (i->hasSubmenu() && pathTo(*i->submenu(), item, path, depth + 1)) return true;
        path.pop_back();
    }
    return false;
}

} // namespace

bool MenuTracking::isTracking() {
    return tracked != nullptr;
}

Menu* MenuTracking::trackedMenu() {
    return tracked;
}

const Responder* MenuTracking::opener() {
    return trackedOpener;
}

std::vector<MenuTracking::OpenMenu> MenuTracking::openMenus() {
    return session ? session->levels : std::vector<OpenMenu>{};
}

bool MenuTracking::handleEvent(const NSEvent& event) {
    if (!session) return false;
    Session& s = *session;
    if (s.done) return true;
    const Point p = event.locationInWindow;
    switch (event.type) {
    case EventType::mouseMoved:
    case EventType::leftMouseDragged:
    case EventType::rightMouseDragged:
    case EventType::otherMouseDragged:
        hover(s, p);
        return true;
    case EventType::leftMouseDown:
    case EventType::rightMouseDown:
    case EventType::otherMouseDown:
        // A press outside every open menu dismisses it, as a click elsewhere does.
        if (under(s, p).first < 0) s.done = true;
        return true;
    case EventType::leftMouseUp:
    case EventType::rightMouseUp:
    case EventType::otherMouseUp: {
        const auto [level, index] = under(s, p);
        if (level < 0 || index < 0) return true;
        hover(s, p);
        const auto item = s.levels[static_cast<std::size_t>(level)].menu->itemAt(static_cast<std::size_t>(index));
        if (item && !item->hasSubmenu()) choose(s, item);
        return true;
    }
    case EventType::keyDown:
        handleKey(s, event);
        return true;
    case EventType::scrollWheel:
        // The wheel scrolls a menu taller than its screen (towards its end for a positive delta).
        if (const long level = under(s, p).first; level >= 0)
            s.levels[static_cast<std::size_t>(level)].layout.scrollBy(-event.scrollingDeltaY);
        return true;
    case EventType::keyUp:
    case EventType::flagsChanged:
        return true;
    case EventType::appKitDefined:
        return event.subtype == NSEvent::textInputSubtype;
    default:
        return false;
    }
}

bool MenuTracking::track(const std::shared_ptr<Menu>& menu) {
    return track(menu, NSEvent::mouseLocation());
}

bool MenuTracking::track(const std::shared_ptr<Menu>& menu, Point topLeft, const Responder* opener) {
    requireMainThread("MenuTracking::track");
    if (!menu || tracked) return false;
    tracked = menu.get();
    trackedOpener = opener;
    menu->update();
    if (auto d = menu->delegate.lock()) d->menuWillOpen(*menu);
    runtime::post(MenuDidBeginTrackingNotification, menu.get());

    auto& script = UiScript::shared();
    std::vector<std::shared_ptr<Menu>> opened;
    std::shared_ptr<MenuItem> chosen;
    std::vector<std::string> chosenPath;
    if (!script.menuScript.empty() || script.menuPicker || !ModalAttendance::shared().hasAttendant()) {
        MenuPick pick = script.nextMenuPick(*menu);
        if (pick.whileOpen) {
            auto fn = pick.whileOpen;
            runtime::mainAsync([fn, menu] { fn(*menu); });
        }
        runtime::runLoop(runtime::eventTrackingMode, std::max(pick.afterSeconds, 0.0));

        // Follow the path through the submenus, opening each on the way.
        std::shared_ptr<Menu> current = menu;
        for (size_t i = 0; i < pick.path.size() && current; ++i) {
            auto item = current->itemWithTitle(pick.path[i]);
            if (!item || item->isHidden || item->isSeparatorItem() || !item->isEnabled) break;
            if (i + 1 == pick.path.size()) {
                if (!item->hasSubmenu()) chosen = item;
                break;
            }
            current = item->submenu();
            if (!current) break;
            willOpen(*current);
            opened.push_back(current);
        }
        if (chosen) chosenPath = pick.path;
    } else {
        // A person chooses: the menu stays open, taking the program's events, while attended.
        Session s;
        s.screen = screenAt(topLeft);
        s.levels.push_back({menu, MenuLayout::at(*menu, topLeft, s.screen), -1});
        session = &s;
        struct Leave {
            ~Leave() { session = nullptr; }
        } leave;
        ModalAttendance::shared().attend({"menu", [&s] { return !s.done; }, [&s] { s.done = true; }});
        session = nullptr;
        for (std::size_t i = 1; i < s.levels.size(); ++i)
            opened.push_back(s.levels[i].menu);
        chosen = s.chosen;
        if (chosen) pathTo(*menu, chosen.get(), chosenPath);
    }
    for (auto it = opened.rbegin(); it != opened.rend(); ++it)
        didClose(**it);
    if (auto d = menu->delegate.lock()) d->menuDidClose(*menu);
    runtime::post(MenuDidEndTrackingNotification, menu.get());
    tracked = nullptr;
    trackedOpener = nullptr;

    MenuRecord record{menu->title, {}, chosen ? chosenPath : std::vector<std::string>{}, chosen != nullptr};
    for (auto& item : menu->items())
        record.itemTitles.push_back(item->title);
    script.menuTracked(std::move(record));
    if (!chosen) return false;

    // The action runs with the mouse-up that picked the item as the current event.
    EventQueue::CurrentEventScope scope(NSEvent::mouseEvent(EventType::leftMouseUp, NSEvent::mouseLocation(),
                                                            NSEvent::currentModifierFlags(), runtime::now(),
                                                            0, 1));
    auto target = chosen->target.lock();
    Application::shared().sendAction(chosen->action, target.get(), chosen.get());
    return true;
}

} // namespace platform::ui
