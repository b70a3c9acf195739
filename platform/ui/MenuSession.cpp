#include "platform/ui/MenuSession.hpp"

#include "platform/desktop/NSScreen.hpp"
#include "platform/dispatch/MainThread.hpp"
#include "platform/input/KeyCode.hpp"
#include "platform/input/KeyboardLayout.hpp"

#include <algorithm>
#include <cctype>
#include <utility>

namespace platform::ui {

namespace {

/// Where a menu may show on the screen that holds `p` (else the first screen): the screen below
/// its menu bar. Empty without screens.
Rect menuScreenAt(Point p) {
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

std::shared_ptr<MenuWindow> showLevel(std::shared_ptr<Menu> menu, const MenuLayout& layout, const Responder* opener) {
    auto window = std::make_shared<MenuWindow>(std::move(menu), layout, opener);
    window->orderFrontRegardless();
    return window;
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

} // namespace

MenuSession::MenuSession() {
    // The application outlives the session (made first, reset after it): the destructor takes
    // the grab back from it.
    Application::shared();
}

MenuSession::~MenuSession() {
    for (auto it = levels_.rbegin(); it != levels_.rend(); ++it)
        (*it)->close();
    Application::shared().releaseInputGrab(this);
}

void MenuSession::willOpen(Menu& menu) {
    menu.update();
    if (auto d = menu.delegate.lock()) d->menuWillOpen(menu);
}

void MenuSession::didClose(Menu& menu) {
    if (auto d = menu.delegate.lock()) d->menuDidClose(menu);
}

bool MenuSession::begin(const std::shared_ptr<Menu>& menu, const Responder* opener) {
    if (!menu || tracked_) return false;
    tracked_ = menu;
    opener_ = opener;
    return true;
}

void MenuSession::end() {
    tracked_ = nullptr;
    opener_ = nullptr;
}

void MenuSession::open(Point topLeft, const MenuItem* highlighted) {
    requireMainThread("MenuSession::open");
    if (!tracked_ || !levels_.empty()) return;
    chosen_ = nullptr;
    done_ = false;
    screen_ = menuScreenAt(topLeft);
    levels_.push_back(showLevel(tracked_, MenuLayout::at(*tracked_, topLeft, screen_), opener_));
    // A pop-up opens with its current item highlighted, under the pointer that opened it.
    if (highlighted) {
        const long index = tracked_->indexOfItem(highlighted);
        if (index >= 0 && selectable(*highlighted)) levels_.front()->setHighlighted(index);
    }
    Application::shared().setInputGrab(this);
}

std::shared_ptr<MenuItem> MenuSession::close(std::vector<std::shared_ptr<Menu>>& submenus) {
    Application::shared().releaseInputGrab(this);
    for (std::size_t i = 1; i < levels_.size(); ++i)
        submenus.push_back(levels_[i]->menu());
    const auto levels = std::exchange(levels_, {});
    for (auto it = levels.rbegin(); it != levels.rend(); ++it)
        (*it)->close();
    done_ = false;
    return std::exchange(chosen_, nullptr);
}

/// Closes the submenus shown after level `keep`.
void MenuSession::closeAfter(std::size_t keep) {
    while (levels_.size() > keep + 1) {
        auto level = levels_.back();
        levels_.pop_back();
        level->close();
        didClose(*level->menu());
    }
}

/// Opens the submenu of the highlighted item of level `at` beside it (closing deeper ones first).
void MenuSession::openSubmenu(std::size_t at) {
    const auto level = levels_[at];
    const auto item = level->menu()->itemAt(static_cast<std::size_t>(level->highlighted()));
    if (!item || !item->hasSubmenu()) return;
    if (levels_.size() > at + 1 && levels_[at + 1]->menu() == item->submenu()) return;
    closeAfter(at);
    auto submenu = item->submenu();
    willOpen(*submenu);
    const auto& layout = level->layout();
    levels_.push_back(showLevel(
        submenu,
        MenuLayout::beside(*submenu, layout.frame, layout.itemFrames[static_cast<std::size_t>(level->highlighted())],
                           screen_),
        nullptr));
}

void MenuSession::choose(const std::shared_ptr<MenuItem>& item) {
    if (!item || !selectable(*item) || item->hasSubmenu()) return;
    chosen_ = item;
    done_ = true;
}

/// The open level and item under `p`, deepest first; level -1 when none holds it.
std::pair<long, long> MenuSession::under(Point p) const {
    for (long i = static_cast<long>(levels_.size()) - 1; i >= 0; --i) {
        const auto& layout = levels_[static_cast<std::size_t>(i)]->layout();
        if (layout.frame.contains(p)) return {i, layout.itemAt(p)};
    }
    return {-1, -1};
}

void MenuSession::hover(Point p) {
    const auto [level, index] = under(p);
    if (level < 0) {
        // Off the menus the deepest one loses its highlight; the submenus stay.
        if (levels_.size() == 1) levels_.back()->setHighlighted(-1);
        return;
    }
    auto& open = *levels_[static_cast<std::size_t>(level)];
    const auto item = index >= 0 ? open.menu()->itemAt(static_cast<std::size_t>(index)) : nullptr;
    open.setHighlighted(item && selectable(*item) ? index : -1);
    if (open.highlighted() >= 0 && item->hasSubmenu())
        openSubmenu(static_cast<std::size_t>(level));
    else
        closeAfter(static_cast<std::size_t>(level));
}

/// The level the keys act on: the deepest with a highlighted item, else the first.
std::size_t MenuSession::keyLevel() const {
    for (std::size_t i = levels_.size(); i-- > 0;)
        if (levels_[i]->highlighted() >= 0) return i;
    return 0;
}

void MenuSession::moveHighlight(int step, std::size_t at) {
    auto& level = *levels_[at];
    const long count = static_cast<long>(level.menu()->numberOfItems());
    long i = level.highlighted();
    for (long n = 0; n < count; ++n) {
        i = i < 0 ? (step > 0 ? 0 : count - 1) : (i + step + count) % count;
        if (selectable(*level.menu()->itemAt(static_cast<std::size_t>(i)))) {
            level.setHighlighted(i);
            level.scrollToShow(static_cast<std::size_t>(i));
            closeAfter(at);
            return;
        }
    }
}

/// Opens the submenu of the highlighted item of level `at` and highlights its first item.
void MenuSession::enterSubmenu(std::size_t at) {
    openSubmenu(at);
    if (levels_.size() > at + 1 && levels_[at + 1]->highlighted() < 0) moveHighlight(1, at + 1);
}

void MenuSession::handleKey(const NSEvent& event) {
    switch (event.keyCode) {
    case keyCode::escape:
        done_ = true;
        return;
    case keyCode::downArrow:
        moveHighlight(1, keyLevel());
        return;
    case keyCode::upArrow:
        moveHighlight(-1, keyLevel());
        return;
    case keyCode::rightArrow: {
        const std::size_t at = keyLevel();
        if (levels_[at]->highlighted() >= 0) enterSubmenu(at);
        return;
    }
    case keyCode::leftArrow: {
        const std::size_t at = keyLevel();
        if (at > 0 && levels_[at]->highlighted() >= 0) levels_[at]->setHighlighted(-1);
        if (at > 0) closeAfter(at - 1);
        return;
    }
    case keyCode::returnKey:
    case keyCode::enter:
    case keyCode::space: {
        const std::size_t at = keyLevel();
        const auto& level = *levels_[at];
        if (level.highlighted() < 0) return;
        const auto item = level.menu()->itemAt(static_cast<std::size_t>(level.highlighted()));
        if (item->hasSubmenu())
            enterSubmenu(at);
        else
            choose(item);
        return;
    }
    default:
        if (event.isARepeat) return;
        choose(keyEquivalentItem(*levels_.front()->menu(), event));
    }
}

bool MenuSession::handleEvent(const NSEvent& event) {
    if (levels_.empty()) return false;
    if (done_) return true;
    const Point p = event.locationInWindow;
    switch (event.type) {
    case EventType::mouseMoved:
    case EventType::leftMouseDragged:
    case EventType::rightMouseDragged:
    case EventType::otherMouseDragged:
        hover(p);
        return true;
    case EventType::leftMouseDown:
    case EventType::rightMouseDown:
    case EventType::otherMouseDown:
        // A press outside every open menu dismisses it, as a click elsewhere does.
        if (under(p).first < 0) done_ = true;
        return true;
    case EventType::leftMouseUp:
    case EventType::rightMouseUp:
    case EventType::otherMouseUp: {
        const auto [level, index] = under(p);
        if (level < 0 || index < 0) return true;
        hover(p);
        const auto item = levels_[static_cast<std::size_t>(level)]->menu()->itemAt(static_cast<std::size_t>(index));
        if (item && !item->hasSubmenu()) choose(item);
        return true;
    }
    case EventType::keyDown:
        handleKey(event);
        return true;
    case EventType::scrollWheel:
        // The wheel scrolls a menu taller than its screen (towards its end for a positive delta);
        // the highlight follows the row that comes under the pointer.
        if (const long level = under(p).first; level >= 0) {
            levels_[static_cast<std::size_t>(level)]->scrollBy(-event.scrollingDeltaY);
            hover(p);
        }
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

} // namespace platform::ui
