#include "platform/ui/Alert.hpp"

#include "platform/dispatch/MainThread.hpp"

#include "platform/ui/Application.hpp"
#include "platform/ui/Runtime.hpp"
#include "platform/ui/TextField.hpp"
#include "platform/internal/UiScript.hpp"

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

/// The content of an alert's panel, as a desktop lays an alert out: from the top down the message
/// (bold), the informative text (its lines wrapped to the text column) and the accessory at the
/// left of the column, then the buttons along the bottom at the right, the first (the default)
/// rightmost; `alertMargin` points around them all. Its fitting size is the panel's content size.
/// Points, y up, in the view's bounds. Main thread.
class AlertContentView : public View {
public:
    AlertContentView(std::shared_ptr<TextField> message, std::shared_ptr<TextField> informative,
                     std::shared_ptr<View> accessory, std::vector<std::shared_ptr<Button>> buttons)
        : message_(std::move(message))
        , informative_(std::move(informative))
        , accessory_(std::move(accessory))
        , buttons_(std::move(buttons)) {
        for (const auto* part : {&message_, &informative_})
            if (*part) addSubview(*part);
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
        if (informative_) informative_->setFrame(placed.informative);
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

    Placement placement(double height) const {
        Placement placed;
        // The column: the text width, or what the accessory or the row of buttons needs.
        const Size accessory = accessory_ ? accessorySize(*accessory_) : Size{};
        double row = 0, rowHeight = 0;
        for (const auto& button : buttons_) {
            const Size size = buttonSize(*button);
            row += (row > 0 ? alertButtonSpacing : 0) + size.width;
            rowHeight = std::max(rowHeight, size.height);
        }
        const double column = std::max({alertTextWidth, accessory.width, row});
        // A text as high as its lines, in whole points.
        const auto textSize = [column](const TextField& text) {
            const double lines = static_cast<double>(text.wrappedLines(column).size());
            return Size{column, std::ceil(text.lineHeight() * lines - 1e-6)};
        };
        std::vector<std::pair<Rect*, Size>> parts;
        if (message_) parts.emplace_back(&placed.message, textSize(*message_));
        if (informative_) parts.emplace_back(&placed.informative, textSize(*informative_));
        if (accessory_) parts.emplace_back(&placed.accessory, accessory);
        // From the top down, each part under the one before it.
        double below = alertMargin; // how far the next part's top lies below the view's top
        for (const auto& [slot, size] : parts) {
            if (slot != parts.front().first) below += alertPartSpacing;
            below += size.height;
            *slot = {alertMargin, height - below, size.width, size.height};
        }
        if (!parts.empty()) below += alertButtonRowSpacing;
        placed.size = {column + 2 * alertMargin, below + rowHeight + alertMargin};
        // The buttons along the bottom, from the right edge leftward in the order they were added.
        double right = std::max(placed.size.width, height > 0 ? frame().width() : 0) - alertMargin;
        for (const auto& button : buttons_) {
            const Size size = buttonSize(*button);
            placed.buttons.push_back(
                {right - size.width, alertMargin + (rowHeight - size.height) / 2, size.width, size.height});
            right -= size.width + alertButtonSpacing;
        }
        return placed;
    }

    std::shared_ptr<TextField> message_, informative_;
    std::shared_ptr<View> accessory_;
    std::vector<std::shared_ptr<Button>> buttons_;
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

void Alert::prepare(bool asSheet) {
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
    auto content = std::make_shared<AlertContentView>(message, informative, accessoryView, buttons_);
    w->setContentView(content);
    // As high as its content and as wide as its column and margins; it is placed after this.
    const Size size = content->fittingSize();
    w->setFrame(w->frameRectForContentRect({w->frame().origin, size}), true);
    response_.reset();
}

long Alert::runModal() {
    requireMainThread("Alert::runModal");
    auto keep = shared_from_this();
    prepare(false);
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
    prepare(true);
    UiScript::shared().alertShown(*this, true);
    parent.sheet_ = window_;
    // A sheet hangs from the top of its parent's content, centred across it.
    const Rect content = parent.contentRectForFrameRect(parent.frame());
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
