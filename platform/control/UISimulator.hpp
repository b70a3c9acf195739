#pragma once

#include "platform/control/QueuedAnswer.hpp"
#include "platform/ui/Alert.hpp"
#include "platform/ui/Menu.hpp"

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform::ui {

class PopUpButton;
class SearchField;
class Slider;
class StatusItem;
class TextField;
class View;

/// How the scripted user answers an alert: press a button (by index from 0, or by title), after
/// typing into the accessory view's text field; or close it without a button; or leave it to
/// what a person did while the responder ran (`answered`: the button the person pressed meanwhile
/// is the response, else the alert is closed).
struct AlertResponse {
    /// `cancel` presses the button Escape presses (the alert's "Cancel"), else closes it unanswered.
    enum class Kind { pressButton, close, answered, cancel };
    Kind kind = Kind::pressButton;
    long buttonIndex = 0;
    std::optional<std::string> buttonTitle;
    std::optional<std::string> accessoryText;

    static AlertResponse press(long index, std::optional<std::string> typed = std::nullopt) {
        return {Kind::pressButton, index, std::nullopt, std::move(typed)};
    }
    static AlertResponse pressTitled(const std::string& title,
                                     std::optional<std::string> typed = std::nullopt) {
        return {Kind::pressButton, 0, title, std::move(typed)};
    }
    static AlertResponse close() { return {Kind::close, 0, std::nullopt, std::nullopt}; }
    static AlertResponse cancel() { return {Kind::cancel, 0, std::nullopt, std::nullopt}; }
    static AlertResponse answered() { return {Kind::answered, 0, std::nullopt, std::nullopt}; }
};

/// One alert as it was shown, and how it was answered.
struct AlertRecord {
    std::string messageText;
    std::string informativeText;
    AlertStyle style = AlertStyle::warning;
    std::vector<std::string> buttonTitles;
    bool asSheet = false;
    bool scripted = false;
    std::optional<long> response;
    std::string accessoryText;
    /// Where it showed (global points, y up), once it was up to be answered.
    std::optional<Rect> frame;
};

/// How the scripted user handles an open menu: wait `afterSeconds` of virtual time with the menu
/// open (the run loop in event-tracking mode), then pick the item reached by following `path`
/// (item titles from the top menu down through submenus), or dismiss the menu when the path is
/// empty or leads nowhere selectable. `whileOpen` runs inside the session before the wait.
struct MenuPick {
    std::vector<std::string> path;
    double afterSeconds = 0.1;
    std::function<void(Menu&)> whileOpen;
};

/// One menu-tracking session as it happened.
struct MenuRecord {
    std::string menuTitle;
    std::vector<std::string> itemTitles;
    std::vector<std::string> pickedPath; // empty when dismissed
    bool picked = false;
    /// A person chose (or dismissed) it in the open menu, rather than a scripted pick.
    bool attended = false;
};

/// The toolkit's control API: the scripted user of alerts and menus, the journals of what was
/// shown, counters (beeps, cursor pushes) and a user's input on AppKit-like controls.
/// Tests and the desktop console use it; the system's code never does. Everything it queued or
/// recorded is cleared by `SharedInstances::resetAll`. Main thread only.
class UISimulator {
public:
    // Alerts
    static void scriptAlertResponse(AlertResponse response);
    /// Answers alerts that no queued script covers; without one such alerts press their first button.
    /// The responder may let the run loop's work and the user's events go on while it decides
    /// (a person at the console), and then answer `AlertResponse::answered`.
    static void setAlertResponder(std::function<AlertResponse(const Alert&)> responder);
    static const std::vector<AlertRecord>& alertLog();
    /// The response of the button pressed on `alert` since it was shown (a click, a key
    /// equivalent); none while it is not answered.
    static std::optional<long> alertResponse(const Alert& alert);

    // Answers queued for alerts and other modal windows
    /// Queues an answer for the next alert or modal window that no scripted response above covers
    /// (the desktop console's `alert answer`). The installed responders take it
    /// (`takeQueuedAnswer`) and give it; while one is queued, such a prompt is not handed to a
    /// person (`ModalAttendance::answer`).
    static void queueAnswer(QueuedAnswer answer);
    /// The answers no prompt has taken yet, oldest first.
    static const std::deque<QueuedAnswer>& queuedAnswers();
    /// Removes and returns the oldest queued answer; none when nothing is queued.
    static std::optional<QueuedAnswer> takeQueuedAnswer();
    /// Forgets the answers no prompt has taken.
    static void clearQueuedAnswers();

    // Menus
    static void scriptMenuPick(MenuPick pick);
    /// Queues a user who reads the menu before deciding: when the next menu opens (after its
    /// delegate was told, before the wait) `choose` gets it and returns the pick.
    static void scriptMenuChoice(std::function<MenuPick(Menu&)> choose);
    /// Drops the queued picks that no menu has used yet.
    static void cancelMenuPicks();
    /// Handles menus that no queued script covers; without one such menus are dismissed.
    static void setMenuPicker(std::function<MenuPick(Menu&)> picker);
    static const std::vector<MenuRecord>& menuLog();
    /// Told of every menu-tracking session as it ends, before the chosen item's action is sent
    /// (null: nobody).
    static void setMenuObserver(std::function<void(const MenuRecord&)> observer);
    /// Forgets the menu-tracking sessions recorded so far.
    static void clearMenuLog();

    // Modal windows that are not alerts
    /// Queues one step of the scripted user of a modal window (`Application::runModal`): at the
    /// next turn of the session that no alert answers, the step runs with the window and may work
    /// its controls (pick a pop-up item, click a button or radio button, press Return) or close
    /// it. Steps run one per turn, in order.
    static void scriptModalResponse(std::function<void(Window&)> step);
    /// Runs at every turn of a modal session once the queued steps are used up. Without either, a
    /// modal window nobody answers is aborted (`ModalResponse::abort`) at its first turn.
    static void setModalResponder(std::function<void(Window&)> responder);
    /// A key-down of Return delivered to the key window: clicks its first enabled button (depth
    /// first through the content view) whose key equivalent is Return ("\r"). False when there is
    /// no key window or no such button, or the click delivered no action.
    static bool pressReturnInKeyWindow();
    /// The first button of the window's content (depth first, pop-up buttons left out) with this
    /// title; null when there is none.
    static Button* findButton(Window& window, const std::string& title);
    /// The first pop-up button of the window's content (depth first); null when there is none.
    static PopUpButton* findPopUpButton(Window& window);

    // Application
    /// Another application becomes active: the program's application object resigns active
    /// (its key window resigns key, did-resign-active is posted) and its windows that hide on
    /// deactivation are ordered out. Nothing happens when it is not active.
    static void deactivateApplication();

    // Status bar
    static void setStatusBarThickness(double points);
    /// A click on the status item's button in the menu bar of the screen at `screenIndex`: its
    /// window moves onto that menu bar (as a press there moves it), then its button is pressed as
    /// an accessibility client presses it (`PointerPoster::pressInPlace`: the pointer stays where
    /// it is); false where the window server shows no such window (a desktop without displays).
    static bool clickStatusItem(StatusItem& item, size_t screenIndex = 0);

    // Counters
    static int beepCount();
    static size_t cursorStackDepth();

    // A user's input on controls: each is the pointer's, posted through one `PointerPoster` with
    // the control's window (the pointer moves to each event's point, the events go through the
    // program's queue and local monitors), so it reaches only what shows. A control in a window that is not
    // visible or that the window server does not show there (off screen, behind another window) is refused
    // with nothing posted: false. Main thread.
    /// A click at the middle of the button: true when it was posted and the button is enabled (a
    /// pop-up button opens its menu, which the next queued menu pick answers).
    static bool click(Button& button);
    /// A pointer click at the centre of a view that takes clicks: a button (a pop-up opens its
    /// menu) as `click(Button&)`, or a text field that can become first responder, as
    /// `click(TextField&)` where its window can become key, else with the pointer's press and
    /// release. False, with nothing posted, for a hidden view, one outside a window or one that
    /// takes no clicks.
    static bool clickView(View& view);
    /// A pointer click at `at` (the view's own space: points, y up): it reaches what the window
    /// server and the window's hit testing find there. False, with nothing posted, for a hidden
    /// view and a point the pointer does not reach.
    static bool clickAt(View& view, Point at);
    /// A click into an editable or selectable text field (a search field, a shortcut recorder): the
    /// application becomes active, the field's window key and the field its window's first
    /// responder, so that the keys typed next reach it. A field already being edited stays as it
    /// is. False when the field is hidden, disabled, not in a window, refuses to become first
    /// responder, the pointer does not reach it, or its window cannot become key.
    static bool click(TextField& field);
    static void typeText(TextField& field, const std::string& text);
    static void replaceText(TextField& field, const std::string& text);
    static void pressReturn(TextField& field);
    /// Ends the field's editing as a click elsewhere would (the window's first responder is cleared).
    static void endEditing(TextField& field);
    static void clickCancelButton(SearchField& field);
    /// Chooses the pop-up's item at `index` as a person does: a click at its middle opens its
    /// menu, where the item is chosen (`PointerPoster::clickChoosing`: the menu log records it, the
    /// menu observer is told); -1: the menu is dismissed, nothing changes. True when the item was
    /// chosen; false, with nothing posted, for a disabled or hidden pop-up, an index out of range
    /// or one the pointer does not reach.
    static bool pickPopUpItem(PopUpButton& popUp, long index);
    /// Drags the knob through `values` in order as the pointer does: a press on the knob's
    /// middle, a dragged move to each value's place on the track (`Slider::positionOf`), the
    /// release at the last; a continuous slider sends its action at each value, another one only
    /// at the release. Each place is the least point where the slider, reading the pointer's
    /// global point back into its own space, takes at least the value (the value itself where a
    /// point gives it), so that a value is never read a last bit short (7.5 as 7.4999...). False, with nothing posted, for a disabled or hidden slider, no values, or
    /// a knob the pointer does not reach.
    static bool dragSlider(Slider& slider, const std::vector<double>& values);
};

} // namespace platform::ui
