#include "platform/ui/Alert.hpp"

#include "platform/dispatch/MainThread.hpp"

#include "platform/internal/UiScript.hpp"
#include "platform/ui/Application.hpp"
#include "platform/ui/Runtime.hpp"
#include "platform/ui/ScrollView.hpp"
#include "platform/ui/TextField.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace platform::ui {

namespace {

/// An alert's geometry, in points: the margin around its parts, the width of its text column (the
/// 420-point panel less its margins) unless the accessory or the buttons need more, the room
/// between the texts and the accessory, above the row of buttons and between two buttons, and the
/// least width of a button.
constexpr double alertMargin = 20;
constexpr double alertTextWidth = 380;
constexpr double alertPartSpacing = 8;
constexpr double alertButtonRowSpacing = 20;
constexpr double alertButtonSpacing = 12;
constexpr double alertButtonMinimumWidth = 82;

/// The size an alert gives its accessory view (points): a view the program sized by its frame (it
/// makes no use of constraints, and its frame has a width and a height) keeps that size; a view
/// sized by constraints or with an empty frame takes its fitting size.
Size accessorySize(const View& accessory) {
    const Size size = accessory.frame().size;
    if (accessory.translatesAutoresizingMaskIntoConstraints && size.width > 0 && size.height > 0) return size;
    return accessory.sizeAskedInLayout();
}

/// A text as high as `lines` of its lines, in whole points.
double linesHeight(const TextField& text, double lines) {
    return std::ceil(text.lineHeight() * lines - 1e-6);
}

/// The content of an alert's panel, as a desktop lays an alert out: from the top down the message
/// (bold), the informative text (its lines wrapped to the text column) and the accessory at the
/// left of the column, then the buttons along the bottom at the right, the first (the default)
/// rightmost; `alertMargin` points around them all. Its fitting size is the panel's content size,
/// at most `heightLimit` points high (0: no limit): an informative text that would make it higher
/// shows in a scroll view of its own (id "alert.text") as high as the room left, at least one
/// line; a message that still does not fit shows as many of its lines as fit (at least one, the
/// last cut with "…"). The texts are wrapped once, when the view is made. Points, y up, in the
/// view's bounds. Main thread.
class AlertContentView : public View {
public:
    AlertContentView(std::shared_ptr<TextField> message, std::shared_ptr<TextField> informative,
                     std::shared_ptr<View> accessory, std::vector<std::shared_ptr<Button>> buttons,
                     double heightLimit)
        : message_(std::move(message))
        , informative_(std::move(informative))
        , accessory_(std::move(accessory))
        , buttons_(std::move(buttons)) {
        // The column: the text width, or what the accessory or the row of buttons needs.
        accessorySize_ = accessory_ ? accessorySize(*accessory_) : Size{};
        double row = 0;
        for (const auto& button : buttons_) {
            const Size size = buttonSize(*button);
            row += (row > 0 ? alertButtonSpacing : 0) + size.width;
            rowHeight_ = std::max(rowHeight_, size.height);
        }
        column_ = std::max({alertTextWidth, accessorySize_.width, row});
        if (message_) messageHeight_ = linesHeight(*message_, double(message_->wrappedLines(column_).size()));
        if (informative_) {
            informativeHeight_ =
                linesHeight(*informative_, double(informative_->wrappedLines(column_).size()));
            informativeShown_ = informativeHeight_;
        }
        fitTo(heightLimit);

        if (message_) addSubview(message_);
        if (informative_) {
            if (informativeShown_ < informativeHeight_) {
                // The whole text, in a scroll view as high as the room it has.
                scroll_ = std::make_shared<ScrollView>(Rect{0, 0, column_, informativeShown_});
                scroll_->identifier = "alert.text";
                informative_->setFrame({0, 0, column_, informativeHeight_});
                scroll_->setDocumentView(informative_);
                addSubview(scroll_);
            } else {
                addSubview(informative_);
            }
        }
        if (accessory_) addSubview(accessory_);
        // The buttons left to right, as they read.
        for (auto it = buttons_.rbegin(); it != buttons_.rend(); ++it)
            addSubview(*it);
    }

    Size fittingSize() const override { return placement(0).size; }
    Size sizeAskedInLayout() const override { return fittingSize(); }
    Size minimumSize() const override { return fittingSize(); }

    void layout() override {
        const Placement placed = placement(frame().height());
        if (message_) message_->setFrame(placed.message);
        if (scroll_) {
            scroll_->setFrame(placed.informative);
        } else if (informative_) {
            informative_->setFrame(placed.informative);
        }
        if (accessory_) {
            accessory_->setFrame(placed.accessory);
            accessory_->setNeedsLayout(true);
        }
        for (std::size_t i = 0; i < buttons_.size(); ++i)
            buttons_[i]->setFrame(placed.buttons[i]);
    }

private:
    /// Where the parts go in a view `height` points high (0: as high as they need), and the size
    /// they need.
    struct Placement {
        Size size;
        Rect message, informative, accessory;
        std::vector<Rect> buttons;
    };

    static Size buttonSize(const Button& button) {
        const Size fitting = button.fittingSize();
        return {std::max(alertButtonMinimumWidth, fitting.width), fitting.height};
    }

    /// The height of the column's parts (the texts as they show), the room between them, the
    /// margins and the row of buttons.
    double contentHeight() const {
        std::vector<double> parts;
        if (message_) parts.push_back(messageHeight_);
        if (informative_) parts.push_back(informativeShown_);
        if (accessory_) parts.push_back(accessorySize_.height);
        double height = 2 * alertMargin + rowHeight_;
        for (std::size_t i = 0; i < parts.size(); ++i)
            height += parts[i] + (i > 0 ? alertPartSpacing : 0);
        if (!parts.empty()) height += alertButtonRowSpacing;
        return height;
    }

    /// Lowers the texts as they show until the content is at most `limit` points high (0: no
    /// limit): the informative text first, down to one line, then the message's lines.
    void fitTo(double limit) {
        if (!(limit > 0)) return;
        double over = contentHeight() - limit;
        if (over <= 0) return;
        if (informative_) {
            const double least = std::min(informativeHeight_, linesHeight(*informative_, 1));
            informativeShown_ = std::max(least, informativeHeight_ - over);
            over -= informativeHeight_ - informativeShown_;
        }
        if (over > 0 && message_ && messageHeight_ > 0) {
            const double lines = std::max(1.0, std::floor((messageHeight_ - over) / message_->lineHeight()));
            message_->maximumNumberOfLines = static_cast<long>(lines);
            messageHeight_ = linesHeight(*message_, lines);
        }
    }

    Placement placement(double height) const {
        Placement placed;
        std::vector<std::pair<Rect*, Size>> parts;
        if (message_) parts.emplace_back(&placed.message, Size{column_, messageHeight_});
        if (informative_) parts.emplace_back(&placed.informative, Size{column_, informativeShown_});
        if (accessory_) parts.emplace_back(&placed.accessory, accessorySize_);
        // From the top down, each part under the one before it.
        double below = alertMargin; // how far the next part's top lies below the view's top
        for (const auto& [slot, size] : parts) {
            if (slot != parts.front().first) below += alertPartSpacing;
            below += size.height;
            *slot = {alertMargin, height - below, size.width, size.height};
        }
        if (!parts.empty()) below += alertButtonRowSpacing;
        placed.size = {column_ + 2 * alertMargin, below + rowHeight_ + alertMargin};
        // The buttons along the bottom, from the right edge leftward in the order they were added.
        double right = std::max(placed.size.width, height > 0 ? frame().width() : 0) - alertMargin;
        for (const auto& button : buttons_) {
            const Size size = buttonSize(*button);
            placed.buttons.push_back(
                {right - size.width, alertMargin + (rowHeight_ - size.height) / 2, size.width, size.height});
            right -= size.width + alertButtonSpacing;
        }
        return placed;
    }

    std::shared_ptr<TextField> message_, informative_;
    std::shared_ptr<View> accessory_;
    std::vector<std::shared_ptr<Button>> buttons_;
    std::shared_ptr<ScrollView> scroll_; // holds the informative text when it scrolls
    Size accessorySize_;
    double rowHeight_ = 0;
    double column_ = alertTextWidth;
    /// The texts' heights: the message as it shows, the informative text whole and as it shows.
    double messageHeight_ = 0, informativeHeight_ = 0, informativeShown_ = 0;
};

/// The panel an alert shows in; it knows how it was last shown.
class AlertPanel : public Panel {
public:
    using Panel::Panel;
    bool asSheet = false;
};

} // namespace

Alert::Alert() = default;

std::shared_ptr<Button> Alert::addButton(const std::string& title) {
    auto b = Button::withTitle(title, nullptr, "");
    b->tag = ModalResponse::alertFirstButtonReturn + static_cast<long>(buttons_.size());
    if (buttons_.empty())
        b->keyEquivalent = KeyEquivalent::returnKey;
    else if (title == "Cancel")
        b->keyEquivalent = KeyEquivalent::escape;
    buttons_.push_back(b);
    // A click on the button ends the alert with its response.
    long tag = b->tag;
    b->registerAction("alertButtonPressed:", [this, tag](Responder*) {
        response_ = tag;
        if (Application::shared().modalWindow() == window_.get()) Application::shared().stopModal(tag);
    });
    b->action = "alertButtonPressed:";
    b->target = b;
    return b;
}

std::shared_ptr<Button> Alert::cancelButton() const {
    for (const auto& button : buttons_)
        if (button->keyEquivalent == KeyEquivalent::escape) return button;
    return nullptr;
}

const std::shared_ptr<Panel>& Alert::window() {
    if (!window_) {
        // No title, no title-bar buttons: the content fills the whole panel.
        window_ = std::make_shared<AlertPanel>(Rect{0, 0, 420, 150},
                                               StyleMask::titled | StyleMask::fullSizeContentView);
        window_->titleVisibility = "hidden";
        window_->titlebarAppearsTransparent = true;
        window_->setLevel(WindowLevel::modalPanel);
    }
    return window_;
}

Alert::Presentation Alert::presentationOf(const Window& window) {
    const auto* panel = dynamic_cast<const AlertPanel*>(&window);
    if (!panel) return Presentation::none;
    return panel->asSheet ? Presentation::sheet : Presentation::alert;
}

void Alert::prepare(bool asSheet, double heightLimit) {
    if (buttons_.empty()) addButton("OK");
    auto& w = window();
    static_cast<AlertPanel&>(*w).asSheet = asSheet;
    // A sheet stays where it hangs from its parent.
    w->isMovable = !asSheet;
    std::shared_ptr<TextField> message, informative;
    if (!messageText.empty()) {
        message = TextField::wrappingLabelWithString(messageText);
        message->font = Font::boldSystemFont(13);
    }
    if (!informativeText.empty()) {
        informative = TextField::wrappingLabelWithString(informativeText);
        informative->font = Font::systemFont(11);
    }
    auto content =
        std::make_shared<AlertContentView>(message, informative, accessoryView, buttons_, heightLimit);
    w->setContentView(content);
    // As high as its content and as wide as its column and margins; it is placed after this.
    const Size size = content->fittingSize();
    w->setFrame(w->frameRectForContentRect({w->frame().origin, size}), true);
    // A text field alone below the texts takes the keys, its text selected, as a rename prompt's
    // field does: the first key typed replaces the text.
    auto* field = dynamic_cast<TextField*>(accessoryView.get());
    if (field && field->isEditable && field->acceptsFirstResponder()) {
        w->initialFirstResponder = std::static_pointer_cast<View>(accessoryView);
        if (w->makeFirstResponder(field)) field->selectText();
    }
    response_.reset();
}

long Alert::runModal() {
    requireMainThread("Alert::runModal");
    auto keep = shared_from_this();
    // The display the alert is centred on (the one it last showed on, else the main one); it is
    // never taller than that display's visible frame.
    std::optional<NSScreen> display = window()->screen();
    if (!display) display = NSScreen::main();
    prepare(false, display ? display->visibleFrame().height() : 0);
    if (display) window_->setFrameOrigin(display->visibleFrame().origin);
    UiScript::shared().alertShown(*this, false);
    window_->center();
    long code = Application::shared().runModal(*window_);
    window_->orderOut();
    UiScript::shared().alertAnswered(*this, code);
    return code;
}

void Alert::beginSheetModal(Window& parent, std::function<void(long)> completion) {
    requireMainThread("Alert::beginSheetModal");
    auto self = std::static_pointer_cast<Alert>(shared_from_this());
    // A sheet hangs from the top of its parent's content, centred across it; it reaches no lower
    // than the bottom of the visible frame of its parent's display (nor is it taller than that
    // frame).
    const Rect content = parent.contentRectForFrameRect(parent.frame());
    std::optional<NSScreen> display = parent.screen();
    if (!display) display = NSScreen::main();
    double heightLimit = 0;
    if (display) {
        const Rect visible = display->visibleFrame();
        heightLimit = visible.height();
        if (const double room = content.maxY() - visible.minY(); room > 0)
            heightLimit = std::min(heightLimit, room);
    }
    prepare(true, heightLimit);
    UiScript::shared().alertShown(*this, true);
    parent.sheet_ = window_;
    const Size size = window_->frame().size;
    window_->setFrameOrigin({content.midX() - size.width / 2, content.maxY() - size.height});
    window_->orderFront();
    sheet_ = Sheet{parent.weak_from_this(), &parent, std::move(completion)};
    runtime::mainAsync([self] { self->answerSheet(); });
}

void Alert::answerSheet() {
    if (!sheet_) return;
    auto self = shared_from_this();
    Sheet sheet = std::move(*sheet_);
    sheet_.reset();
    long code = UiScript::shared().answerAlert(*this);
    window_->orderOut();
    if (auto p = sheet.parent.lock()) sheet.parentWindow->sheet_.reset();
    UiScript::shared().alertAnswered(*this, code);
    if (sheet.completion) sheet.completion(code);
}

} // namespace platform::ui
