#pragma once

#include "platform/ui/View.hpp"

namespace platform::ui {

enum class UserInterfaceOrientation { horizontal = 0, vertical = 1 };
enum class LayoutAttribute {
    left = 1,
    right = 2,
    top = 3,
    bottom = 4,
    leading = 5,
    trailing = 6,
    width = 7,
    height = 8,
    centerX = 9,
    centerY = 10,
    firstBaseline = 12
};
enum class StackDistribution {
    gravityAreas = -1,
    fill = 0,
    fillEqually = 1,
    fillProportionally = 2,
    equalSpacing = 3,
    equalCentering = 4
};

/// A stack of arranged views along one axis (vertical stacks run from the top down): spacing,
/// edge insets, cross-axis alignment and distribution. Hidden arranged views take no room.
/// Its fitting size is the sizes its arranged views ask (`View::sizeAskedInLayout`, so a view that
/// the stack alone sizes follows the stack at every size) plus spacing and insets. Main thread only.
class StackView : public View {
public:
    StackView() = default;
    static std::shared_ptr<StackView> withViews(const std::vector<std::shared_ptr<View>>& views);

    UserInterfaceOrientation orientation = UserInterfaceOrientation::horizontal;
    LayoutAttribute alignment = LayoutAttribute::centerY;
    StackDistribution distribution = StackDistribution::gravityAreas;
    double spacing = 8;
    EdgeInsets edgeInsets;
    bool detachesHiddenViews = true;

    const std::vector<std::shared_ptr<View>>& arrangedSubviews() const { return arranged_; }
    void addArrangedSubview(const std::shared_ptr<View>& view);
    void insertArrangedSubview(const std::shared_ptr<View>& view, size_t index);
    /// Stops arranging the view; it stays a subview (remove it from the superview as well to drop it).
    void removeArrangedSubview(const std::shared_ptr<View>& view);

    Size fittingSize() const override;
    Size sizeAskedInLayout() const override { return fittingSize(); }
    /// The least sizes of the arranged views along the axis with the spacing between them, the
    /// largest across it, plus the edge insets; at least the stack's own constraints.
    Size minimumSize() const override;
    void layout() override;

private:
    /// The arranged views' sizes, as `sizeOf` gives them, stacked along the orientation with the
    /// spacing between them, plus the edge insets; in points.
    Size stackedSize(Size (View::*sizeOf)() const) const;

    std::vector<std::shared_ptr<View>> arranged_;
};

} // namespace platform::ui
