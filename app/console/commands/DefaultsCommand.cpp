// defaults write KEY bool|int|double|string VALUE | delete KEY | read KEY

#include "console/CommandArgs.hpp"
#include "console/CommandError.hpp"
#include "console/CommandRegistration.hpp"
#include "console/ConsoleSession.hpp"
#include "console/ConsoleText.hpp"
#include "platform/foundation/Text.hpp"
#include "platform/foundation/UserDefaults.hpp"
#include "platform/foundation/Utf8Text.hpp"

#include <optional>

namespace tilmora {

namespace {

constexpr const char* usage =
    "usage: defaults write KEY bool|int|double|string VALUE | defaults delete KEY | defaults read KEY";

platform::PropertyValue parseValue(const std::string& kind, const std::string& text) {
    if (kind == "bool") {
        if (text == "true" || text == "yes" || text == "1") return true;
        if (text == "false" || text == "no" || text == "0") return false;
        throw CommandError("not a bool: " + text + " (true or false)");
    }
    if (kind == "int") {
        std::size_t used = 0;
        long long value = 0;
        try {
            value = std::stoll(text, &used);
        } catch (const std::logic_error&) {
            used = 0;
        }
        if (used == 0 || used != text.size()) throw CommandError("not an int: " + text);
        return static_cast<std::int64_t>(value);
    }
    if (kind == "double") {
        auto value = platform::Text::parseDouble(text);
        if (!value) throw CommandError("not a double: " + text);
        return *value;
    }
    if (kind == "string") return text;
    throw CommandError("unknown kind: " + kind + " (bool, int, double or string)");
}

std::string describe(const platform::PropertyValue& value) {
    using Kind = platform::PropertyValue::Kind;
    switch (value.kind()) {
    case Kind::boolean:
        return std::string("bool ") + (*value.asBool() ? "true" : "false");
    case Kind::integer:
        return "int " + std::to_string(*value.asInteger());
    case Kind::real:
        return "double " + ConsoleText::number(*value.asDouble());
    case Kind::string:
        return "string " + ConsoleText::quote(*value.asString());
    case Kind::data:
        return "data";
    case Kind::date:
        return "date";
    case Kind::array:
        return "array";
    case Kind::dictionary:
        return "dictionary";
    }
    return "value";
}

/// A `defaults` line read whole: the verb, the key (UTF-8 text) and, for `write`, the value of
/// its kind, before anything is stored.
struct DefaultsLine {
    std::string verb;
    std::string key;
    std::optional<platform::PropertyValue> value;
};

DefaultsLine parseDefaults(const CommandArgs& args) {
    const std::string& verb = args.text(1);
    const std::size_t n = args.argumentCount();
    if (!((verb == "write" && n == 4) || ((verb == "delete" || verb == "read") && n == 2)))
        throw CommandError(usage);
    DefaultsLine line{verb, args.text(2), std::nullopt};
    if (verb == "write") {
        // As the settings store refuses them, before anything is stored.
        if (!platform::Text::isValidUtf8(line.key))
            throw CommandError("the defaults key \"" + platform::Text::escapingInvalidUtf8(line.key) +
                               "\" is not UTF-8 text");
        line.value = parseValue(args.text(3), args.text(4));
        if (args.text(3) == "string" && !platform::Text::isValidUtf8(args.text(4)))
            throw CommandError("the value for defaults key \"" + line.key +
                               "\" holds text that is not UTF-8; nothing was stored");
    }
    return line;
}

void defaultsCommand(ConsoleSession& session, const CommandArgs& args) {
    const DefaultsLine line = parseDefaults(args);
    auto& defaults = platform::UserDefaults::standard();
    if (line.verb == "write") {
        defaults.set(*line.value, line.key);
    } else if (line.verb == "delete") {
        defaults.removeObjectForKey(line.key);
    } else {
        const auto value = defaults.objectForKey(line.key);
        // A key may hold any character: its controls print escaped, as every name does.
        const std::string shown = ConsoleText::controlsEscaped(line.key);
        if (value) {
            session.out() << shown << " = " << describe(*value) << "\n";
        } else {
            session.out() << shown << " is not set\n";
        }
    }
}

const CommandRegistration registration({
    {.name = "defaults",
     .arguments = ArgumentCheck::between(2, 4, usage),
     .handler = defaultsCommand,
     .check = CommandCheck::parsing(parseDefaults),
     .help = {"defaults write KEY bool|int|double|string VALUE", "defaults delete KEY", "defaults read KEY"},
     .words = {"write", "delete", "read"},
     .helpOrder = 60},
});

} // namespace

} // namespace tilmora
