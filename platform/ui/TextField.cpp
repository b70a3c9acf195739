#include "platform/ui/TextField.hpp"

#include "platform/foundation/Text.hpp"
#include "platform/ui/TextBoundaries.hpp"
#include "platform/ui/TextEditing.hpp"
#include "platform/ui/TextMetrics.hpp"

#include "platform/ui/Window.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform::ui {

std::shared_ptr<TextField> TextField::labelWithString(const std::string& s) {
    auto f = std::make_shared<TextField>();
    f->setStringValue(s);
    f->isEditable = false;
    f->isSelectable = false;
    f->isBezeled = false;
    f->drawsBackground = false;
    f->setFrameSize(f->intrinsicContentSize());
    return f;
}

std::shared_ptr<TextField> TextField::wrappingLabelWithString(const std::string& s) {
    auto f = labelWithString(s);
    f->wraps = true;
    f->isSelectable = true;
    return f;
}

std::shared_ptr<TextField> TextField::textFieldWithString(const std::string& s) {
    auto f = std::make_shared<TextField>();
    f->setStringValue(s);
    f->setFrameSize({96, 22});
    return f;
}

bool TextField::becomeFirstResponder() {
    if (!editor_) {
        editor_ = std::make_shared<FieldEditor>();
        if (delegate) delegate->controlTextDidBeginEditing(*this);
    }
    return true;
}

bool TextField::resignFirstResponder() {
    endEditing(resigningMovement_);
    return true;
}

/// The field's side of the one editing step: its text and its field editor's selection (only
/// while the field edits).
class TextField::Editing : public TextEditingTarget {
public:
    explicit Editing(TextField& field)
        : field_(field) {}
    std::string editedText() const override { return field_.stringValue(); }
    /// The field editor's selection; a spare one when the editing ended meanwhile (a delegate told
    /// of the change ended it).
    TextSelection& editedSelection() override { return field_.editor_ ? field_.editor_->selection : spare_; }
    bool canChangeText() const override { return field_.isEditable; }
    void handOnText(const std::string& text) override { field_.Control::insertText(text); }
    void replaceEditedText(const std::string& text) override {
        field_.setStringValue(text);
        field_.notifyChange();
    }
    void commitEditing() override { field_.userPressReturn(); }
    void moveKeyFocus(bool forward) override {
        Window* w = field_.window();
        if (!w) return;
        const auto keep = field_.shared_from_this();
        field_.resigningMovement_ = forward ? TextMovement::tab : TextMovement::backtab;
        if (forward) {
            w->selectKeyViewFollowingView(field_);
        } else {
            w->selectKeyViewPrecedingView(field_);
        }
        field_.resigningMovement_ = TextMovement::other;
    }

private:
    TextField& field_;
    TextSelection spare_;
};

void TextField::mouseDown(const NSEvent& event) {
    Window* w = window();
    if (!w || !acceptsFirstResponder()) return;
    const bool editing = w->firstResponder() == this && isEditing();
    if (!editing && !w->makeFirstResponder(this)) return;
    if (!isEditing()) return;
    Editing editingStep(*this);
    const bool extend = editing && event.modifierFlags.contains(ModifierFlags::shift);
    TextEditing::clickAt(textOffsetAt(locationOfEvent(event)), extend, editingStep);
}

void TextField::keyDown(const NSEvent& event) {
    if (!isEditing() || !isEnabled) return Control::keyDown(event);
    Editing editing(*this);
    if (!TextEditing::perform(event, editing)) Control::keyDown(event);
}

void TextField::insertText(const std::string& text) {
    if (!isEditing() || !isEnabled) return Control::insertText(text);
    Editing editing(*this);
    TextEditing::insertText(text, editing);
}

void TextField::endEditing(TextMovement movement) {
    if (!editor_) return;
    editor_.reset();
    lastMovement_ = movement;
    if (delegate) delegate->controlTextDidEndEditing(*this);
}

void TextField::notifyChange() {
    if (delegate) delegate->controlTextDidChange(*this);
    if (isContinuous) sendAction();
}

bool TextField::beginUserEditing() {
    if (editor_) return true;
    // A field that refuses to become first responder gets no keystrokes.
    bool accepted = true;
    if (auto* w = window()) accepted = w->makeFirstResponder(this);
    if (accepted && !editor_) accepted = becomeFirstResponder();
    return accepted;
}

void TextField::userInsertText(const std::string& text) {
    if (!isEnabled || !isEditable) return;
    if (!beginUserEditing() || !isEditing()) return;
    Editing editing(*this);
    TextEditing::insertText(text, editing);
}

void TextField::selectText() {
    if (!editor_) return;
    const std::string text = stringValue();
    editor_->selection.select(text, {0, text.size()});
}

std::optional<TextSelection::Range> TextField::selectedRange() const {
    if (!editor_) return std::nullopt;
    return editor_->selection.range(stringValue());
}

Rect TextField::textRectForBounds(const Rect& bounds) const {
    const double inset = textInset();
    return {bounds.minX() + inset, bounds.minY(), std::max(0.0, bounds.width() - 2 * inset), bounds.height()};
}

namespace {

/// Where the first line of `text` starts in `box` when set in `font` under `alignment` (points);
/// a line wider than the box starts at its left edge, as the screen capture cuts it there. A
/// left-aligned line measures nothing.
double fieldLineStart(const std::string& line, const Rect& box, const Font& font, TextAlignment alignment) {
    if (alignment != TextAlignment::center && alignment != TextAlignment::right) return box.minX();
    const double room =
        std::max(0.0, box.width() - TextBoundaries::distanceTo(line, line.size(), font, box.width()));
    return box.minX() + (alignment == TextAlignment::center ? room / 2 : room);
}

} // namespace

std::size_t TextField::textOffsetAt(Point point) const {
    const std::string text = stringValue();
    const std::string line = text.substr(0, text.find('\n'));
    const double start = fieldLineStart(line, textRectForBounds(bounds()), font, alignment);
    return TextBoundaries::nearestBoundary(line, point.x - start, font);
}

double TextField::textPositionOf(std::size_t offset) const {
    const std::string text = stringValue();
    const std::string line = text.substr(0, text.find('\n'));
    const Rect box = textRectForBounds(bounds());
    const double start = fieldLineStart(line, box, font, alignment);
    return start + TextBoundaries::distanceTo(line, offset, font, box.width());
}

void TextField::userReplaceText(const std::string& text) {
    if (!isEnabled || !isEditable) return;
    if (!beginUserEditing()) return;
    setStringValue(text);
    notifyChange();
}

void TextField::userPressReturn() {
    if (!isEnabled) return;
    if (auto* w = window(); w && w->firstResponder() == this) {
        lastMovement_ = TextMovement::returnKey;
        endEditing(TextMovement::returnKey);
        w->makeFirstResponder(nullptr);
    } else {
        endEditing(TextMovement::returnKey);
    }
    sendAction();
}

Size TextField::intrinsicContentSize() const {
    const double scale = font.pointSize / 13.0;
    const double pad = isBezeled || isBordered ? 8 : 4;
    if (!wraps) {
        const auto text = stringValue().empty() ? placeholderString : stringValue();
        return {TextMetrics::width(text, font) + pad, isBezeled ? 22 * scale : 16 * scale};
    }
    const bool bounded = preferredMaxLayoutWidth > 0;
    const auto lines = wrappedLines(bounded ? preferredMaxLayoutWidth : std::numeric_limits<double>::infinity());
    double widest = 0;
    for (const auto& line : lines)
        widest = std::max(widest, TextMetrics::width(line, font) + pad);
    if (bounded) widest = std::min(widest, preferredMaxLayoutWidth);
    return {widest, lineHeight() * static_cast<double>(lines.size()) + (isBezeled ? 6 * scale : 0)};
}

std::vector<std::string> TextField::wrappedLines(double width) const {
    const auto& text = stringValue().empty() ? placeholderString : stringValue();
    return TextMetrics::lines(text, std::max(0.0, width - 2 * textInset()), font,
                              static_cast<std::size_t>(std::max(0L, maximumNumberOfLines)));
}

} // namespace platform::ui
