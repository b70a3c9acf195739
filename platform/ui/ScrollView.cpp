#include "platform/ui/ScrollView.hpp"

#include "platform/dispatch/MainThread.hpp"

#include <algorithm>

namespace platform::ui {

ScrollView::ScrollView(Rect frame)
    : View(frame) {
    // The layer masks the document to the scroll view's bounds where the screen is drawn.
    setWantsLayer(true);
    layer()->masksToBounds = true;
}

void ScrollView::setDocumentView(std::shared_ptr<View> view) {
    requireMainThread("ScrollView::setDocumentView");
    if (document_) document_->removeFromSuperview();
    document_ = std::move(view);
    position_.setOffset(0);
    if (document_) addSubview(document_);
    layout();
}

double ScrollView::overhang() const {
    return document_ ? std::max(0.0, document_->frame().height() - frame().height()) : 0;
}

bool ScrollView::scrollBy(double delta) {
    requireMainThread("ScrollView::scrollBy");
    if (!position_.scrollBy(delta, {overhang(), 0, 0})) return false;
    layout();
    return true;
}

Rect ScrollView::documentVisibleRect() const {
    if (!document_) return {};
    const double height = std::min(frame().height(), document_->frame().height());
    return {0, document_->frame().height() - offset() - height, frame().width(), height};
}

void ScrollView::layout() {
    position_.limitTo(overhang());
    if (!document_) return;
    const double height = document_->frame().height();
    document_->setFrame({0, frame().height() - height + offset(), frame().width(), height});
}

void ScrollView::setFrame(const Rect& frame) {
    View::setFrame(frame);
    layout();
}

void ScrollView::scrollWheel(const NSEvent& event) {
    if (scrollBy(-event.scrollingDeltaY)) return;
    View::scrollWheel(event);
}

} // namespace platform::ui
