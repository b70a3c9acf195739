#pragma once

#include "platform/control/SimDesktop.hpp"
#include "support/DesktopBuilders.hpp"

#include <string>

#include <sys/types.h>

namespace testsupport {

/// A desktop on which a person switches Desktops: the laptop (display 1, 0 0 1440 900) with three
/// Desktops and one window on each, all at `windowFrame`: TextEdit's "One" on Desktop 1 (TextEdit
/// frontmost), Notes' "Two" on Desktop 2, Safari's "Three" on Desktop 3; and display 2 (1440 0 1920
/// 1080, to its right) with two Desktops and no window. Each display shows its Desktop 1.
struct ThreeDesktops {
    /// Global points, y up; its title bar is the band from y 572 to 600.
    static platform::CGRect windowFrame() { return {200, 200, 600, 400}; }
    /// A point inside every window, on its title bar.
    static platform::CGPoint titleBar() { return {500, 590}; }
    /// A point on display 2.
    static platform::CGPoint onDisplay2() { return {2400, 500}; }

    /// The desktop as a desktop file gives it (the console's `desktop load`), with this
    /// "spacesMover" ("available", "missing" or "refusing").
    static std::string file(const std::string& spacesMover = "available") {
        return R"({"displays": [{"id": 1, "name": "Built-in Retina Display", "frame": [0, 0, 1440, 900],
  "visible": [0, 0, 1440, 875], "spaces": 3},
  {"id": 2, "name": "External", "frame": [1440, 0, 1920, 1080], "spaces": 2}],
 "apps": [
  {"bundleIdentifier": "com.apple.TextEdit", "name": "TextEdit",
   "windows": [{"title": "One", "frame": [200, 200, 600, 400], "space": 1}]},
  {"bundleIdentifier": "com.apple.Notes", "name": "Notes",
   "windows": [{"title": "Two", "frame": [200, 200, 600, 400], "space": 2}]},
  {"bundleIdentifier": "com.apple.Safari", "name": "Safari",
   "windows": [{"title": "Three", "frame": [200, 200, 600, 400], "space": 3}]}],
 "frontmost": "com.apple.TextEdit",
 "spacesMover": ")" +
               spacesMover + "\"}";
    }

    /// Builds the desktop through the control API on an empty simulated desktop.
    static ThreeDesktops build() {
        auto& desk = platform::SimDesktop::shared();
        auto display1 = displaySpec(1, "Built-in Retina Display", {0, 0, 1440, 900}, 3);
        display1.visibleFrame = platform::CGRect{0, 0, 1440, 875};
        desk.addDisplay(display1);
        desk.addDisplay(displaySpec(2, "External", {1440, 0, 1920, 1080}, 2));
        ThreeDesktops d;
        auto on = [](const std::string& title, int desktop) {
            auto spec = windowSpec(title, windowFrame());
            spec.desktop = desktop;
            return spec;
        };
        d.one = desk.run(appSpec("com.apple.TextEdit", "TextEdit"), {on("One", 1)});
        d.two = desk.run(appSpec("com.apple.Notes", "Notes"), {on("Two", 2)});
        d.three = desk.run(appSpec("com.apple.Safari", "Safari"), {on("Three", 3)});
        desk.setFrontmost(d.one);
        return d;
    }

    /// The applications of the windows on Desktops 1, 2 and 3.
    pid_t one = 0, two = 0, three = 0;
};

} // namespace testsupport
