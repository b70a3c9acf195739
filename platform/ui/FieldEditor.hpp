#pragma once

#include "platform/ui/Color.hpp"
#include "platform/ui/TextSelection.hpp"
#include "platform/ui/View.hpp"

namespace platform::ui {

/// The window's shared text view that edits a text field while the field is first responder:
/// insertion-point (caret) colour and the selection in the text being edited (the insertion
/// point at the text's end when editing begins).
class FieldEditor : public View {
public:
    Color insertionPointColor = Color::labelColor();
    TextSelection selection;
};

} // namespace platform::ui
