#pragma once

#include "platform/ui/Panel.hpp"
#include "platform/ui/TextField.hpp"

#include <memory>
#include <string>

namespace platform::ui {

/// The panel a tooltip shows in (`ToolTips` makes it; the program never does): borderless and
/// non-activating, at the tooltip level (`WindowLevel::toolTip`), on every Desktop, never key, and
/// passed through by the window server's hit testing (`setIgnoresMouseEvents`), so it takes no
/// click and covers nothing a click aims at. Its content is one label holding the text in the
/// 11-point system font, its lines broken at `maximumTextWidth` points, with `padding` points
/// around it, on a pale background inside a thin border; the screen capture draws it as any of
/// the program's panels. Main thread.
class ToolTipWindow : public Panel {
public:
    static constexpr double fontSize = 11;
    /// The widest a line of the text is set (points); a narrower display narrows it.
    static constexpr double maximumTextWidth = 300;
    /// The room between the border and the text (points, on every side).
    static constexpr double padding = 4;
    /// Where the panel's top-left corner lies from the pointer's hot spot (points, x right, y
    /// down): below the arrow and right of its tip.
    static constexpr double offsetRight = 10;
    static constexpr double offsetBelow = 22;

    /// A panel showing `text`, sized to it; not yet ordered in.
    explicit ToolTipWindow(const std::string& text);

    const std::string& text() const { return text_; }
    /// The label that holds the text.
    const std::shared_ptr<TextField>& label() const { return label_; }

    /// Sizes the panel to its text for `display` (the frame of the pointer's display, global
    /// points, y up) and puts it beside `pointer` (global points, y up): its top-left corner
    /// `offsetRight` points right of and `offsetBelow` points below the pointer; where that passes
    /// the display's right edge it moves left until it fits, and where it passes the bottom edge
    /// it shows above the pointer instead. It stays on the display (its left and top edges win
    /// when it is larger).
    void place(CGPoint pointer, const Rect& display);

private:
    std::string text_;
    std::shared_ptr<TextField> label_;
};

} // namespace platform::ui
