#include "platform/ui/MenuTracking.hpp"

#include "platform/dispatch/MainThread.hpp"

#include "platform/input/EventQueue.hpp"

#include "platform/ui/Application.hpp"
#include "platform/ui/MenuSession.hpp"
#include "platform/ui/ModalAttendance.hpp"
#include "platform/ui/Runtime.hpp"
#include "platform/internal/UiScript.hpp"

#include <algorithm>

namespace platform::ui {

namespace {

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

/// Whether a person would see a row of `menu`.
bool showsAnItem(const Menu& menu) {
    return std::any_of(menu.items().begin(), menu.items().end(), [](const auto& item) { return !item->isHidden; });
}

} // namespace

bool MenuTracking::isTracking() {
    return MenuSession::shared().trackedMenu() != nullptr;
}

Menu* MenuTracking::trackedMenu() {
    return MenuSession::shared().trackedMenu();
}

const Responder* MenuTracking::opener() {
    return MenuSession::shared().opener();
}

bool MenuTracking::track(const std::shared_ptr<Menu>& menu) {
    return track(menu, NSEvent::mouseLocation());
}

bool MenuTracking::track(const std::shared_ptr<Menu>& menu, Point topLeft, const Responder* opener,
                         const MenuItem* highlighted) {
    requireMainThread("MenuTracking::track");
    auto& session = MenuSession::shared();
    if (!session.begin(menu, opener)) return false;
    // A session left by an exception closes its windows and ends.
    struct End {
        MenuSession& session;
        bool armed = true;
        ~End() {
            if (!armed) return;
            std::vector<std::shared_ptr<Menu>> ignored;
            session.close(ignored);
            session.end();
        }
    } end{session};
    menu->update();
    if (auto d = menu->delegate.lock()) d->menuWillOpen(*menu);
    runtime::post(MenuDidBeginTrackingNotification, menu.get());

    auto& script = UiScript::shared();
    std::vector<std::shared_ptr<Menu>> opened;
    std::shared_ptr<MenuItem> chosen;
    std::vector<std::string> chosenPath;
    // A pick the script queued first; else, with an attendant, the person, who sees the menu's
    // windows (a menu that shows no row, or that they cannot attend now, is dismissed); else the
    // scripted user's rule.
    auto& attendance = ModalAttendance::shared();
    const bool attendant = attendance.hasAttendant();
    const auto show = [&session, &menu, topLeft, highlighted] {
        if (!showsAnItem(*menu)) return false;
        session.open(topLeft, highlighted);
        return true;
    };
    const Answerer answerer = attendance.answer({ModalKind::menu, "", [&session] { return session.isOpen(); },
                                                 [&session] { session.dismiss(); }, show});
    const bool attended = attendant && answerer != Answerer::queued;
    if (attended) {
        chosen = session.close(opened);
        if (chosen) pathTo(*menu, chosen.get(), chosenPath);
    } else {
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
            MenuSession::willOpen(*current);
            opened.push_back(current);
        }
        if (chosen) chosenPath = pick.path;
    }
    for (auto it = opened.rbegin(); it != opened.rend(); ++it)
        MenuSession::didClose(**it);
    if (auto d = menu->delegate.lock()) d->menuDidClose(*menu);
    runtime::post(MenuDidEndTrackingNotification, menu.get());
    session.end();
    end.armed = false;

    MenuRecord record{menu->title, {}, chosen ? chosenPath : std::vector<std::string>{}, chosen != nullptr, attended};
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
