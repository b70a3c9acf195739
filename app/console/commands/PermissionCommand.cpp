// permission accessibility granted|denied | permission automation granted|denied|ask

#include "console/CommandArgs.hpp"
#include "console/CommandError.hpp"
#include "console/CommandRegistration.hpp"
#include "console/ConsoleSession.hpp"
#include "platform/control/SimDesktop.hpp"

namespace tilmora {

namespace {

constexpr const char* usage =
    "usage: permission accessibility granted|denied | permission automation granted|denied|ask";

/// What a `permission` line sets: the Accessibility trust, or the Automation status (0 granted,
/// -1743 denied, -1744 not yet asked).
struct PermissionLine {
    bool accessibility = false;
    bool trusted = false;
    int automationStatus = 0;
};

PermissionLine parsePermission(const CommandArgs& args) {
    const std::string& what = args.text(1);
    const std::string& answer = args.text(2);
    if (what == "accessibility" && (answer == "granted" || answer == "denied"))
        return {.accessibility = true, .trusted = answer == "granted"};
    if (what == "automation" && answer == "granted") return {.automationStatus = 0};
    if (what == "automation" && answer == "denied") return {.automationStatus = -1743};
    if (what == "automation" && answer == "ask") return {.automationStatus = -1744};
    throw CommandError(usage);
}

void permissionCommand(ConsoleSession&, const CommandArgs& args) {
    const PermissionLine line = parsePermission(args);
    auto& desktop = platform::SimDesktop::shared();
    if (line.accessibility)
        desktop.setAccessibilityTrusted(line.trusted);
    else
        desktop.setAutomationStatus(line.automationStatus);
}

const CommandRegistration registration({
    {.name = "permission",
     .arguments = ArgumentCheck::exactly(2, usage),
     .handler = permissionCommand,
     .check = CommandCheck::parsing(parsePermission),
     .help = {"permission accessibility granted|denied", "permission automation granted|denied|ask"},
     .words = {"accessibility", "automation"},
     .helpOrder = 65},
});

} // namespace

} // namespace tilmora
