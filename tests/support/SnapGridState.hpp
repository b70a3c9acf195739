#pragma once

#include "support/SnapGridParts.hpp"

namespace tilmora::testing {

/// Changes the stored state of one of a grid's parts with `change`, as a test's starting point.
template <class Part, class Change>
void editState(Part& part, Change change) {
    auto state = part.state();
    change(state);
    part.restore(state);
}

/// Changes the stored rect selection of `grid` with `change`, as a test's starting point.
template <class Change>
void editSelection(RoriDeru& grid, Change change) {
    editState(SnapGridParts::rectSelection(grid), change);
}

/// Changes the stored grid-preset marks of `grid` with `change`, as a test's starting point.
template <class Change>
void editMarking(RoriDeru& grid, Change change) {
    editState(SnapGridParts::presetMarking(grid), change);
}

/// Changes the stored drag-session fields of `grid` with `change`, as a test's starting point.
template <class Change>
void editSession(RoriDeru& grid, Change change) {
    editState(SnapGridParts::dragSession(grid), change);
}

} // namespace tilmora::testing
