#pragma once

#include "model/CanonicalText.hpp"
#include "model/Rect.hpp"
#include "platform/foundation/JsonCoding.hpp"
#include "platform/foundation/Uuid.hpp"

#include <string>
#include <tuple>

namespace tilmora {

/// One rectangle of a preset; identified by `id`.
/// JSON: {"id": "<UUID text>", "name": string, "normalisedRect": [[x, y], [width, height]]}, keys
/// written in that order; every key is required.
struct VeskTile {
    /// Identity of the tile within the editor (selection, list identity).
    platform::UUID id;
    /// Display name of the tile.
    std::string name;
    /// The tile's area as fractions 0 to 1 of the display, origin at the top-left corner with y
    /// growing downwards (the convention of `Tile::normalizedFrame`).
    Rect normalisedRect;

    /// Every field; `name` as canonically equivalent Unicode.
    bool operator==(const VeskTile& o) const {
        return CanonicalText::equal(name, o.name) &&
               std::tie(id, normalisedRect) == std::tie(o.id, o.normalisedRect);
    }
};

platform::Json toJson(const VeskTile& tile);
VeskTile fromJson(const platform::Json& json, std::type_identity<VeskTile>);

} // namespace tilmora
