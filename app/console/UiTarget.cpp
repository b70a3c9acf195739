#include "console/UiTarget.hpp"

#include "console/CommandError.hpp"
#include "console/ConsoleText.hpp"
#include "console/ProgramWindows.hpp"
#include "platform/control/ViewDriver.hpp"
#include "platform/desktop/NSScreen.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Control.hpp"
#include "platform/ui/TextField.hpp"
#include "platform/ui/declarative/HostingViewScrolling.hpp"
#include "shortcuts/RecorderField.hpp"

#include <algorithm>
#include <cmath>

namespace tilmora {

using platform::ui::declarative::NodeKind;
using platform::ui::declarative::ViewDriver;

std::string UiTarget::label() const {
    return ConsoleText::quote(element.key) + " in " + ConsoleText::quote(ProgramWindows::displayName(window));
}

void UiTarget::fail(const std::string& what) const {
    throw CommandError(label() + " " + what);
}

platform::ui::declarative::Node* UiTarget::node() const {
    return element.host ? ViewDriver(*element.host).find(element.key) : nullptr;
}

platform::ui::View* UiTarget::control() const {
    if (element.view) return element.view;
    auto* n = node();
    return n ? n->nativeView.get() : nullptr;
}

void UiTarget::reveal() const {
    if (auto* n = node()) element.host->scrolling().scrollIntoView(n->key);
}

void UiTarget::requireEnabled() const {
    const auto* control = dynamic_cast<const platform::ui::Control*>(element.view);
    const bool enabled =
        element.host ? ViewDriver(*element.host).isEnabled(element.key) : !control || control->isEnabled;
    if (!enabled) fail("is disabled");
}

void UiTarget::requireClickable() const {
    if (element.host) {
        if (!ViewDriver(*element.host).takesClick(element.key)) fail("cannot be clicked");
        return;
    }
    auto& view = *element.view;
    if (WindowElements::linkTarget(view, element.key)) return;
    auto* field = dynamic_cast<platform::ui::TextField*>(&view);
    if (view.isHiddenOrHasHiddenAncestor() ||
        !(dynamic_cast<platform::ui::Button*>(&view) || (field && field->acceptsFirstResponder())))
        fail("cannot be clicked");
}

void UiTarget::requireTextField() const {
    // A recorder is a field, but the keys pressed in it make its chord.
    if (dynamic_cast<const GlobalShortcuts::RecorderField*>(control()))
        fail("is not a text field: it is a chord recorder (ui click, then key CHORD records one)");
    if (auto* n = node(); n && n->kind == NodeKind::textField) return;
    auto* field = dynamic_cast<platform::ui::TextField*>(control());
    if (!field || !field->isEditable) fail("is not a text field");
}

void UiTarget::requireDragOnDisplays(platform::ui::Point from, platform::ui::Point to) const {
    if (!element.host) return;
    const ViewDriver driver(*element.host);
    for (const auto& [which, point] : {std::pair{"start", from}, std::pair{"end", to}}) {
        const auto at = driver.globalPoint(element.key, point);
        if (!at) continue;
        if (const auto where = offDisplays(*at))
            fail(std::string("cannot be dragged: its ") + which + " point lies " + *where);
    }
}

std::optional<std::string> UiTarget::offDisplays(platform::CGPoint at) {
    const auto screens = platform::NSScreen::screens();
    std::optional<std::size_t> nearest;
    double nearestDistance = 0;
    for (std::size_t i = 0; i < screens.size(); ++i) {
        const auto f = screens[i].frame();
        const double dx = std::max({f.minX() - at.x, 0.0, at.x - f.maxX()});
        const double dy = std::max({f.minY() - at.y, 0.0, at.y - f.maxY()});
        if (dx == 0 && dy == 0) return std::nullopt;
        const double distance = std::hypot(dx, dy);
        if (!nearest || distance < nearestDistance) {
            nearest = i;
            nearestDistance = distance;
        }
    }
    if (!nearest) return std::nullopt;
    const auto f = screens[*nearest].frame();
    const std::string vertical = at.y > f.maxY() ? "above" : at.y < f.minY() ? "below" : "";
    const std::string across = at.x < f.minX() ? "to the left of" : at.x > f.maxX() ? "to the right of" : "";
    return vertical + (!vertical.empty() && !across.empty() ? " and " : "") + across + " display " +
           std::to_string(*nearest + 1);
}

} // namespace tilmora
