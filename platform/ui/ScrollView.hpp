#pragma once

#include "platform/ui/ScrollPosition.hpp"
#include "platform/ui/View.hpp"

namespace platform::ui {

/// A retained view that shows a part of a taller document view and scrolls it up and down: the
/// document keeps its own height and takes the scroll view's width; at offset 0 its top lies at
/// the scroll view's top, and the offset (points) is how far the document has moved up since, at
/// most its overhang (document height less the scroll view's height). The scroll view clips what
/// it holds: clicks reach the document only inside the scroll view's bounds (`View::hitTest`),
/// and the screen capture draws it only there (a masking layer). The wheel over it scrolls by
/// `-scrollingDeltaY` points (a positive distance shows later lines); a wheel that moves nothing
/// goes on to the superview. Points, y up, in the superview's space. Main thread.
class ScrollView : public View {
public:
    explicit ScrollView(Rect frame = {});

    const std::shared_ptr<View>& documentView() const { return document_; }
    /// Puts `view` in (replacing the one it held) at offset 0; null holds none.
    void setDocumentView(std::shared_ptr<View> view);

    /// Points the document has moved up from its top-aligned place.
    double offset() const { return position_.offset(); }
    /// The most the document can move: its height less the scroll view's, at least 0 (points).
    double overhang() const;
    /// Moves the document by `delta` points towards its end (negative: back towards its top),
    /// within [0, overhang]; false when it did not move.
    bool scrollBy(double delta);
    /// The part of the document that shows, in the document's own space (points, y up).
    Rect documentVisibleRect() const;

    /// Places the document at the offset, as wide as the scroll view.
    void layout() override;
    void setFrame(const Rect& frame) override;
    void scrollWheel(const NSEvent& event) override;

private:
    std::shared_ptr<View> document_;
    ScrollPosition position_;
};

} // namespace platform::ui
