#pragma once

#include "model/CanonicalText.hpp"

#include <string>
#include <tuple>

namespace tilmora {

/// One entry of a preferences pop-up: the code that is stored and the name that is shown. Pure
/// value; any thread.
struct PopupOption {
    std::string code;
    std::string name;
    /// Both texts, as canonically equivalent Unicode.
    bool operator==(const PopupOption& o) const {
        return CanonicalText::equal(std::tie(code, name), std::tie(o.code, o.name));
    }
};

} // namespace tilmora
