#include "console/SpaceMoverWords.hpp"

#include "console/ConsoleText.hpp"
#include "console/NameSuggestions.hpp"

namespace tilmora {

const std::vector<std::string>& SpaceMoverWords::words() {
    static const std::vector<std::string> list = {"available", "missing", "refusing"};
    return list;
}

platform::SpaceMoverState SpaceMoverWords::parse(const std::string& word) {
    if (word == "available") return platform::SpaceMoverState::available;
    if (word == "missing") return platform::SpaceMoverState::missing;
    if (word == "refusing") return platform::SpaceMoverState::refusing;
    throw NameSuggestions::unknown("unknown Space mover " + ConsoleText::quote(word), word, words(),
                                   "states");
}

} // namespace tilmora
