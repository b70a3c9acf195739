#pragma once

#include "platform/control/DesktopSpecs.hpp"

#include <string>
#include <vector>

namespace tilmora {

/// The words by which the console's desktop names how the window server's private Space moves
/// answer the program (`platform::SpaceMoverState`): "available", "missing" (not found at run time:
/// the program's cross-Space mover is unavailable) and "refusing" (found, but every move fails).
/// A desktop file's "spacesMover" and `screen mover` take them. Pure; any thread.
class SpaceMoverWords {
public:
    /// The words, in the order above.
    static const std::vector<std::string>& words();
    /// The state `word` names; throws `CommandError` "unknown Space mover "W" (WORDS: ...)", with
    /// a suggestion when a word is near, for any other word.
    static platform::SpaceMoverState parse(const std::string& word);
};

} // namespace tilmora
