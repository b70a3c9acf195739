#include "platform/control/UISimulator.hpp"

#include "platform/control/PointerPoster.hpp"
#include "platform/desktop/NSScreen.hpp"
#include "platform/internal/UiScript.hpp"
#include "platform/ui/Application.hpp"
#include "platform/ui/Beep.hpp"
#include "platform/ui/Cursor.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/PopUpButton.hpp"
#include "platform/ui/SearchField.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/StatusItem.hpp"
#include "platform/ui/TextField.hpp"
#include "platform/ui/Window.hpp"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>

namespace platform::ui {

// --- alerts ---------------------------------------------------------------------------------

void UISimulator::scriptAlertResponse(AlertResponse response) {
    UiScript::shared().alertScript.push_back(std::move(response));
}

void UISimulator::setAlertResponder(std::function<AlertResponse(const Alert&)> responder) {
    UiScript::shared().alertResponder = std::move(responder);
}

const std::vector<AlertRecord>& UISimulator::alertLog() {
    return UiScript::shared().alertLog;
}

std::optional<long> UISimulator::alertResponse(const Alert& alert) {
    return alert.response_;
}

// --- answers queued for alerts and modal windows ----------------------------------------------

void UISimulator::queueAnswer(QueuedAnswer answer) {
    UiScript::shared().answers.push_back(std::move(answer));
}

const std::deque<QueuedAnswer>& UISimulator::queuedAnswers() {
    return UiScript::shared().answers;
}

std::optional<QueuedAnswer> UISimulator::takeQueuedAnswer() {
    auto& answers = UiScript::shared().answers;
    if (answers.empty()) return std::nullopt;
    QueuedAnswer answer = std::move(answers.front());
    answers.pop_front();
    return answer;
}

void UISimulator::clearQueuedAnswers() {
    UiScript::shared().answers.clear();
}

// --- menus ----------------------------------------------------------------------------------

void UISimulator::scriptMenuPick(MenuPick pick) {
    UiScript::shared().menuScript.push_back([pick = std::move(pick)](Menu&) { return pick; });
}

void UISimulator::scriptMenuChoice(std::function<MenuPick(Menu&)> choose) {
    UiScript::shared().menuScript.push_back(std::move(choose));
}

void UISimulator::cancelMenuPicks() {
    UiScript::shared().menuScript.clear();
}

void UISimulator::setMenuPicker(std::function<MenuPick(Menu&)> picker) {
    UiScript::shared().menuPicker = std::move(picker);
}

const std::vector<MenuRecord>& UISimulator::menuLog() {
    return UiScript::shared().menuLog;
}

void UISimulator::setMenuObserver(std::function<void(const MenuRecord&)> observer) {
    UiScript::shared().menuObserver = std::move(observer);
}

void UISimulator::clearMenuLog() {
    UiScript::shared().menuLog.clear();
}

// --- modal windows ----------------------------------------------------------------------------

namespace {

/// Calls `visit` with every view under `view` (itself first, then its subviews back to front,
/// depth first) until it answers true; returns that view.
View* findView(View* view, const std::function<bool(View&)>& visit) {
    if (!view) return nullptr;
    if (visit(*view)) return view;
    for (const auto& sub : std::vector<std::shared_ptr<View>>(view->subviews()))
        if (auto* found = findView(sub.get(), visit)) return found;
    return nullptr;
}

} // namespace

void UISimulator::scriptModalResponse(std::function<void(Window&)> step) {
    UiScript::shared().modalScript.push_back(std::move(step));
}

void UISimulator::setModalResponder(std::function<void(Window&)> responder) {
    UiScript::shared().modalResponder = std::move(responder);
}

bool UISimulator::pressReturnInKeyWindow() {
    auto* window = Application::shared().keyWindow();
    if (!window) return false;
    auto* found = findView(window->contentView().get(), [](View& v) {
        auto* button = dynamic_cast<Button*>(&v);
        return button && !dynamic_cast<PopUpButton*>(button) && button->isEnabled &&
               button->keyEquivalent == KeyEquivalent::returnKey;
    });
    return found && static_cast<Button*>(found)->performClick();
}

Button* UISimulator::findButton(Window& window, const std::string& title) {
    return static_cast<Button*>(findView(window.contentView().get(), [&](View& v) {
        auto* button = dynamic_cast<Button*>(&v);
        return button && !dynamic_cast<PopUpButton*>(button) && button->title == title;
    }));
}

PopUpButton* UISimulator::findPopUpButton(Window& window) {
    return static_cast<PopUpButton*>(findView(
        window.contentView().get(), [](View& v) { return dynamic_cast<PopUpButton*>(&v) != nullptr; }));
}

// --- application ----------------------------------------------------------------------------

void UISimulator::deactivateApplication() {
    auto& app = Application::shared();
    if (app.active_) app.resignActive();
}

// --- status bar -------------------------------------------------------------------------------

void UISimulator::setStatusBarThickness(double points) {
    StatusBar::system().thickness_ = points;
}

namespace {

/// The middle of `view` in its window's space (points, y up).
Point middleInWindow(const View& view) {
    return view.convertPointToWindow({view.frame().width() / 2, view.frame().height() / 2});
}

/// A press and release at the middle of `button`, through the pointer (`inPlace`: as an
/// accessibility client presses it, the pointer staying where it is). False when the button is in
/// no window, hidden, disabled, or the press does not reach it.
bool pressButton(Button& button, bool inPlace) {
    Window* window = button.window();
    if (!window || button.isHiddenOrHasHiddenAncestor()) return false;
    const auto keep = button.shared_from_this();
    const bool enabled = button.isEnabled;
    PointerPoster pointer(*window);
    const Point middle = middleInWindow(button);
    return (inPlace ? pointer.pressInPlace(middle) : pointer.click(middle)) && enabled;
}

} // namespace

bool UISimulator::clickStatusItem(StatusItem& item, size_t screenIndex) {
    auto screens = NSScreen::screens();
    if (screenIndex < screens.size()) item.placeOnMenuBar(screens[screenIndex].frame());
    // Pressed as an accessibility client presses it: the pointer stays where it is.
    return pressButton(*item.button(), true);
}

// --- counters -------------------------------------------------------------------------------

int UISimulator::beepCount() {
    return UiScript::shared().beeps;
}
size_t UISimulator::cursorStackDepth() {
    return UiScript::shared().cursors.size();
}

// --- a user's input -------------------------------------------------------------------------

bool UISimulator::click(Button& button) {
    // The press and release go through the pointer at the button's middle, as a person's.
    return pressButton(button, false);
}

bool UISimulator::clickView(View& view) {
    Window* window = view.window();
    if (!window || view.isHiddenOrHasHiddenAncestor()) return false;
    auto* button = dynamic_cast<Button*>(&view);
    auto* field = dynamic_cast<TextField*>(&view);
    if (!button && !(field && field->acceptsFirstResponder())) return false;
    if (button) return click(*button);
    // A field takes the click as the first responder of its window, made key in front; in a
    // window that cannot become key it takes the pointer's events as they come.
    if (window->canBecomeKeyWindow()) return click(*field);
    const auto keep = view.shared_from_this();
    return PointerPoster(*window).click(middleInWindow(view));
}

bool UISimulator::clickAt(View& view, Point at) {
    Window* window = view.window();
    if (!window || view.isHiddenOrHasHiddenAncestor()) return false;
    const auto keep = view.shared_from_this();
    return PointerPoster(*window).click(view.convertPointToWindow(at));
}

bool UISimulator::click(TextField& field) {
    if (field.isHiddenOrHasHiddenAncestor() || !field.acceptsFirstResponder()) return false;
    Window* window = field.window();
    if (!window || !window->isVisible() || !window->canBecomeKeyWindow()) return false;
    // A click on a window of an application in the background brings the application to the
    // front (the desktop is asked every time: another application may have come forward): the
    // press goes through the application, whose mouse-down activates it and makes the window key.
    const auto keep = field.shared_from_this();
    if (!PointerPoster(*window).click(middleInWindow(field))) return false;
    if (!window->isKeyWindow()) return false;
    if (window->firstResponder() == &field && field.isEditing()) return true;
    return window->makeFirstResponder(&field);
}

void UISimulator::typeText(TextField& field, const std::string& text) {
    field.userInsertText(text);
}
void UISimulator::replaceText(TextField& field, const std::string& text) {
    field.userReplaceText(text);
}
void UISimulator::pressReturn(TextField& field) {
    field.userPressReturn();
}

void UISimulator::endEditing(TextField& field) {
    if (auto* w = field.window(); w && w->firstResponder() == &field)
        w->makeFirstResponder(nullptr);
    else
        field.endEditing(TextMovement::other);
}

void UISimulator::clickCancelButton(SearchField& field) {
    if (field.showsCancelButton()) field.cancelButtonCell->performClick(&field);
}

bool UISimulator::pickPopUpItem(PopUpButton& popUp, long index) {
    Window* window = popUp.window();
    if (!window || !popUp.isEnabled || popUp.isHiddenOrHasHiddenAncestor() || index >= popUp.numberOfItems())
        return false;
    // A click opens its menu, where the item is chosen (-1: the menu is dismissed).
    std::vector<std::string> path;
    if (index >= 0) path.push_back(popUp.itemAt(index)->title);
    const auto keep = popUp.shared_from_this();
    return PointerPoster(*window).clickChoosing(middleInWindow(popUp), path) && index >= 0;
}

namespace {

/// Where the pointer goes (the slider's window's space) for the knob, held at `grab` points from
/// the pointer, to stand at `value`: the least point whose reading by the slider (the global point
/// the pointer goes to, taken back into its own space as it takes an event's, plus the grab) gives
/// at least the value the slider can take for it. Each conversion between the spaces may lose
/// the last bits of the place, so that the slider would read 7.4999999999999982 for 7.5, which a
/// form that rounds to whole steps takes as 7.
Point knobPlace(const Slider& slider, const PointerPoster& pointer, double value, double grab) {
    const double y = slider.frame().height() / 2;
    const Point aimed = slider.convertPointToWindow({slider.positionOf(value), y});
    const auto reads = [&](double x) {
        const CGPoint at = pointer.global({x, aimed.y});
        const NSEvent event = NSEvent::mouseEvent(EventType::leftMouseDragged, at, {}, 0, 0, 0);
        return slider.valueAt(slider.locationOfEvent(event).x + grab);
    };
    const double lowest = std::min(slider.minValue, slider.maxValue);
    const double highest = std::max(slider.minValue, slider.maxValue);
    const double wanted = slider.allowsTickMarkValuesOnly ? slider.closestTickMarkValue(value)
                                                          : std::clamp(value, lowest, highest);
    // A point that reads below the value and one that reads it or more, then halves between them.
    const double unit = std::max(std::abs(aimed.x), 1.0) * std::numeric_limits<double>::epsilon();
    double high = aimed.x;
    for (double step = unit; reads(high) < wanted && step < 1; step *= 2)
        high += step;
    double low = aimed.x;
    for (double step = unit; reads(low) >= wanted; step *= 2) {
        // Still the value a point further on: the knob is past the track's start there.
        if (step >= 1) return {low, aimed.y};
        low -= step;
    }
    for (int i = 0; i < 128; ++i) {
        const double middle = low + (high - low) / 2;
        if (middle <= low || middle >= high) break;
        (reads(middle) >= wanted ? high : low) = middle;
    }
    return {high, aimed.y};
}

} // namespace

bool UISimulator::dragSlider(Slider& slider, const std::vector<double>& values) {
    Window* window = slider.window();
    if (!window || !slider.isEnabled || slider.isHiddenOrHasHiddenAncestor() || values.empty()) return false;
    // A press on the knob's middle, a drag through the values' places on the track, and the
    // release at the last. The knob keeps the distance it had from the press.
    PointerPoster pointer(*window);
    const Point press = slider.convertPointToWindow({slider.knobPosition(), slider.frame().height() / 2});
    const NSEvent pressed = NSEvent::mouseEvent(EventType::leftMouseDown, pointer.global(press), {}, 0, 0, 1);
    const double grab = slider.knobPosition() - slider.locationOfEvent(pressed).x;
    std::vector<Point> moves;
    for (const double v : values)
        moves.push_back(knobPlace(slider, pointer, v, grab));
    const auto keep = slider.shared_from_this();
    return pointer.leftDrag(press, moves, moves.back());
}

} // namespace platform::ui
