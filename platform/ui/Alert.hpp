#pragma once

#include "platform/ui/Button.hpp"
#include "platform/ui/Panel.hpp"

#include <functional>

namespace platform::ui {

enum class AlertStyle { warning = 0, informational = 1, critical = 2 };

/// A modal alert: message and informative texts, style, icon, buttons (responses 1000, 1001, ...
/// in the order they were added; the first answers Return, a button titled "Cancel" answers
/// Escape), and an optional accessory view. It is laid out as a desktop lays out an alert, in
/// points: 20-point margins around a text column 380 points wide (the panel 420), the message in
/// bold, the informative text below it in 11 points, wrapped to the column with its own line breaks
/// kept, the accessory below that at the left (at the size of its frame when the program gave it
/// one and lays it out without constraints, else at its fitting size; the column widens when the
/// accessory or the buttons need more), the buttons along the bottom at the right, the first (the
/// default) rightmost, each at least 82 points wide; the panel is as high as its content and has
/// no title and no title-bar buttons (a sheet does not move either). It is never taller than the
/// visible frame of the display it is centred on (a sheet: of its parent's display, and it reaches
/// no lower than that frame's bottom): an informative text that would make it taller shows whole
/// in a scroll view of its own (id "alert.text", the wheel over it scrolls it) as high as the room
/// left, so the accessory and the buttons stay on the display. An accessory that is an editable
/// text field takes the keys when the alert shows (it is the first responder of the panel, which
/// becomes key), its whole text selected, so that the first key typed replaces it. `runModal` blocks in an
/// application-modal session; `beginSheetModal` attaches it to a window and calls the handler
/// with the response later on the main queue. On the simulated desktop the simulator's scripted
/// responder answers every alert, and every alert shown is logged there; a responder may let a
/// person answer it meanwhile (a click on a button; Return and Escape press the buttons whose key
/// equivalents they are, also on a sheet, which takes its parent's keys and clicks while it is
/// up). Main thread only.
class Alert : public Responder {
public:
    Alert();

    std::string messageText;
    std::string informativeText;
    AlertStyle alertStyle = AlertStyle::warning;
    /// Null shows no icon.
    std::shared_ptr<Image> icon;
    std::shared_ptr<View> accessoryView;

    /// Adds a button with the title; its tag is its response.
    std::shared_ptr<Button> addButton(const std::string& title);
    const std::vector<std::shared_ptr<Button>>& buttons() const { return buttons_; }
    /// The button Escape presses (the one titled "Cancel" after the first); null when none.
    std::shared_ptr<Button> cancelButton() const;
    /// The panel that shows the alert (made on first use).
    const std::shared_ptr<Panel>& window();
    /// The panel once it was made (null before), for readers of a shown alert.
    Panel* panel() const { return window_.get(); }

    /// How a window shows an alert: not at all (any other window), application-modally, or as a
    /// sheet (as its alert was last shown).
    enum class Presentation { none, alert, sheet };
    /// Whether `window` is an alert's panel, and how that alert was last shown. Main thread.
    static Presentation presentationOf(const Window& window);

    /// Shows the alert application-modally; returns the pressed button's response (an alert with no
    /// buttons gets an "OK" button first).
    long runModal();
    /// Shows the alert as a sheet on `parent`; `completion` gets the response. The simulator's
    /// scripted user answers it on a later main-queue turn, or at once when the parent is run
    /// modally meanwhile (a modal run inside a main-queue block, which holds the main queue).
    void beginSheetModal(Window& parent, std::function<void(long)> completion);

private:
    friend class UISimulator;
    friend class UiScript;
    /// Lays the panel out for showing, as an application-modal alert or as a sheet, at most
    /// `heightLimit` points high (0: no limit), and gives a text field accessory the keys.
    void prepare(bool asSheet, double heightLimit);
    /// Answers a sheet that is still up (the scripted user's answer), takes it off its parent and
    /// calls its completion; nothing when it was answered already.
    void answerSheet();
    std::vector<std::shared_ptr<Button>> buttons_;
    std::shared_ptr<Panel> window_;
    std::optional<long> response_;
    struct Sheet {
        std::weak_ptr<Responder> parent;
        Window* parentWindow = nullptr;
        std::function<void(long)> completion;
    };
    std::optional<Sheet> sheet_;
};

} // namespace platform::ui
