#pragma once

#include "platform/foundation/NotificationCenter.hpp"
#include "platform/ui/ViewController.hpp"
#include "platform/ui/declarative/Elements.hpp"
#include "platform/ui/declarative/FocusScope.hpp"
#include "platform/ui/declarative/ScrollStates.hpp"

#include <map>
#include <set>

namespace platform::ui::declarative {

/// Hosts a declarative root view in an AppKit-like view (as the original platform's hosting
/// view). It builds the tree from the root's `body()`, keeps view instances, representable
/// controls (added as its subviews) and notification subscriptions per place in the tree, runs
/// on-appear and on-disappear (again each time its window leaves the screen and comes back), and lays the tree out in its bounds (points, y down from the
/// top-left). A change of state asks for a rebuild on the next main-queue turn; `rebuildIfNeeded`
/// does it at once (the test driver calls it after every action). Main thread only.
class HostingView : public View {
public:
    explicit HostingView(std::shared_ptr<ViewBase> root, Rect frame = {0, 0, 800, 600});
    ~HostingView() override;

    void setRootView(std::shared_ptr<ViewBase> root);
    const std::shared_ptr<ViewBase>& rootView() const { return root_; }
    /// The resolved tree: the root view's node, whose child is its body.
    const Element& tree() const { return tree_; }

    void rebuild();
    void rebuildIfNeeded();
    void setNeedsRebuild();
    bool needsRebuild() const { return dirty_; }
    int buildCount() const { return builds_; }

    void setFrame(const Rect& frame) override;
    void viewDidMoveToWindow() override;
    /// When the window leaves the screen, runs the on-disappear handlers of every place; when it
    /// comes back, rebuilds at once and runs the on-appear handlers of every place present then.
    /// While the window is off screen, rebuilds run no on-appear handler.
    void viewWindowVisibilityDidChange(bool visible) override;
    Size fittingSize() const override;
    Size sizeAskedInLayout() const override { return fittingSize(); }
    /// The least size the hosted tree needs (`Layout::leastSize`), measured at each rebuild; 0
    /// before the first. After a rebuild that finds it larger than the view's window gives, the
    /// window grows to it (`Window::growToContentMinimum`).
    Size minimumSize() const override { return leastSize_; }

    /// The host's pointer (`HostingViewPointer.hpp`): which element a click or a press lands on,
    /// the click, the step and the drag gesture on an element, which the mouse handlers below run.
    class Pointer;
    Pointer& pointer() { return *pointer_; }
    const Pointer& pointer() const { return *pointer_; }
    /// The host's scroll operations (`HostingViewScrolling.hpp`): its scroll views and lists moved
    /// by the wheel, by points, by rows and to an element.
    class Scrolling;
    Scrolling& scrolling() { return *scroller_; }
    const Scrolling& scrolling() const { return *scroller_; }

    /// The part of a wrapped control (a subview of this host) that shows (this view's space, y up;
    /// the null rectangle when it is scrolled or clipped out of sight, none for another view).
    std::optional<Rect> visibleRectOfSubview(const View& subview) const;
    /// The wheel over the view: `Scrolling::scrollAt` the event's location by `-scrollingDeltaY`;
    /// a wheel over no scroll view goes on to the superview.
    void scrollWheel(const NSEvent& event) override;
    /// The window's appearance changed: rebuilds, since views read their colour scheme from it.
    void viewDidChangeEffectiveAppearance() override;

    /// The tree key (`Node::key`) of the text field element that has the keys: the host is its
    /// window's first responder and hands the keys to that field. None when no field of the host
    /// has them; a field that leaves the tree loses them (and the host stops being first
    /// responder).
    const std::optional<std::string>& focusedField() const { return focus_.focused(); }
    /// Gives the keys to the text field element with tree key `key`: the host becomes its window's
    /// first responder. False when there is no such enabled field or the window refuses. A click
    /// on a field (`Pointer::clickElement`) does this; the click's mouse-down brought the program and the
    /// window to the front before (`Application::sendEvent`). Main thread.
    bool focusField(const std::string& key);
    bool acceptsFirstResponder() const override { return focus_.wantsKeys(); }
    /// The focused field loses the keys.
    bool resignFirstResponder() override;
    /// The focused field takes a key press as a text field does (`TextEditing::perform` over the
    /// selection the host keeps for it, `focusedFieldSelection`): typed text replaces the
    /// selection through its binding, Delete and forward Delete remove the selection or a
    /// character, the arrows move the insertion point (with Shift, the selection's head), Return
    /// runs its commit action when it has one (it keeps the keys either way), Tab and Shift-Tab
    /// give the keys to the next or previous field of the tree, past the last one to the window's
    /// next key view (`Window::selectKeyViewFollowingView`), Escape leaves the text. Other keys,
    /// and every key when no enabled field has the keys, go on to the next responder. Main thread.
    void keyDown(const NSEvent& event) override;
    /// Text an input method commits goes into the focused field as typed text does
    /// (`TextEditing::insertText`: in place of the selection); without a focused field it goes on.
    void insertText(const std::string& text) override;
    /// The selection in the focused field's text (`FocusScope::selection`; read it against that
    /// field's text: the insertion point at its end until a key or a click moves it).
    const TextSelection& focusedFieldSelection() const { return focus_.selection(); }
    /// True when the tree holds an enabled text field.
    bool hasKeyViewsInside() const override;
    /// Focuses the first (or last) enabled text field of the tree.
    bool selectKeyViewInside(bool forward) override;

    /// The wrapped control under the point when the element there is one, else this view.
    View* hitTest(Point point) override;
    /// The pointer's press: it starts the drag gesture under it (`Pointer::dragElementAt`,
    /// `beginDrag`), which follows the dragged events (`continueDrag`) and ends at the mouse-up
    /// wherever it lands (`endDrag`). The element under the mouse-down is clicked at the mouse-up
    /// when the mouse-up lands on the same element in the host (`clickElement`), unless the press
    /// dragged.
    void mouseDown(const NSEvent& event) override;
    void mouseDragged(const NSEvent& event) override;
    void mouseUp(const NSEvent& event) override;
    /// The pointer's hover: each enabled element with a hover handler (`Element::onHover`) hears
    /// true when the pointer comes over what shows of it and false when it leaves it, leaves the
    /// host, or the host's window leaves the screen.
    void mouseMoved(const NSEvent& event) override;
    void mouseExited(const NSEvent& event) override;
    /// The context menu of the frontmost enabled element under the pointer that has one (the
    /// element or the nearest one it lies in, `Element::contextMenu`): its items in order, each
    /// running its action when chosen. Null where no element has one.
    std::shared_ptr<Menu> menuForEvent(const NSEvent& event) override;

private:
    class FieldEditing;
    /// A click at `point` (host space, y down) on the focused `field`: the insertion point goes to
    /// the character boundary of its text nearest to it (`FocusScope::textRect`), or with `extend`
    /// the selection's head. Nothing for a field without the keys.
    void placeInsertionPoint(Node& field, Point point, bool extend);
    /// Tab (`forward`) or Shift-Tab in the focused `field`: the keys go to the tree's next or
    /// previous field, past the last (or first) one to the window's key view loop.
    void moveKeyFocusFrom(Node& field, bool forward);
    struct Native {
        std::shared_ptr<View> view;
        std::shared_ptr<Responder> coordinator;
    };
    struct Pass {
        std::set<std::string> seen;
        std::vector<std::function<void()>> appear;
        std::vector<Node*> lazyLists;
    };
    void resolveLazyList(Node& list, bool enabled, const std::map<std::string, std::any>& env, Pass& pass);
    void resolve(Element& e, const std::string& key, bool enabled, const std::map<std::string, std::any>& env,
                 Pass& pass);
    void resolveCanvases(Element& e, bool enabled, const std::map<std::string, std::any>& env, Pass& pass);
    std::map<std::string, std::map<std::string, std::any>> canvasEnv_;

    std::shared_ptr<ViewBase> root_;
    Element tree_;
    std::map<std::string, std::shared_ptr<ViewBase>> instances_;
    std::map<std::string, Native> natives_;
    std::map<std::string, std::function<void()>> disappear_;
    std::map<std::string, std::function<void(const Notification&)>> handlers_;
    std::map<std::string, ObserverToken> tokens_;
    ScrollStates scrolling_;
    // wrapped controls: the part of each that shows (host space, y down)
    std::map<const View*, Rect> nativeVisible_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    bool dirty_ = true;
    bool scheduled_ = false;
    bool building_ = false;
    bool offscreen_ = false; // the window left the screen after the host's places appeared
    // the pointer: what is pressed, the drag in progress, the mouse handlers
    std::unique_ptr<Pointer> pointer_;
    // the scroll operations over `scrolling_`
    std::unique_ptr<Scrolling> scroller_;
    FocusScope focus_;
    int builds_ = 0;
    Size leastSize_;
};

/// A view controller whose view is a hosting view (as the original platform's hosting controller).
class HostingController : public ViewController {
public:
    explicit HostingController(std::shared_ptr<ViewBase> root);
    HostingView& hostingView() { return *std::static_pointer_cast<HostingView>(view()); }
};

} // namespace platform::ui::declarative
