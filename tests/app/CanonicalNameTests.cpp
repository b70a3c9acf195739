// Names that are canonically equivalent Unicode are one name wherever the program compares names:
// "Café" with a composed "é" and "Cafe" followed by a combining accent, in every layer.
#include "editors/VeskLayoutEditorController.hpp"
#include "model/SnapArea.hpp"
#include "platform/control/SimDesktop.hpp"
#include "platform/desktop/NSRunningApplication.hpp"
#include "platform/desktop/NSScreen.hpp"
#include "preferences/PopupOption.hpp"
#include "snapshots/SnapshotPlacement.hpp"
#include "snapshots/SnapshotRestore.hpp"
#include "support/DesktopBuilders.hpp"
#include "support/ProgramScriptTest.hpp"
#include "windows/AXWindowReader.hpp"
#include "windows/CGWindowIndex.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace canonicalnames {

using namespace tilmora;

/// "Café" with U+00E9, and with "e" followed by U+0301.
const std::string composedCafe = "Caf\xC3\xA9";
const std::string decomposedCafe = "Cafe\xCC\x81";

/// The Accessibility element of the window of `pid` titled `title` (byte for byte).
platform::AXUIElement windowTitled(pid_t pid, const std::string& title) {
    for (const auto& w : platform::SimDesktop::shared().windowsOf(pid))
        if (w.title == title) {
            platform::AXUIElement element;
            element.pid = pid;
            element.kind = platform::AXUIElement::Kind::window;
            element.window = w.number;
            return element;
        }
    ADD_FAILURE() << "no window titled " << title;
    return {};
}

/// Runs "Notes" on the laptop (main display 1440 x 900) with these windows; returns its pid.
pid_t runNotesOnTheLaptop(const std::vector<platform::WindowSpec>& windows) {
    platform::SimDesktop::shared().useLaptop();
    return platform::SimDesktop::shared().run(testsupport::notesApp(), windows);
}

/// One place where names are compared, and whether it took the two spellings of "Café" for one.
struct CanonicalPlace {
    const char* place;
    std::function<bool()> takesBothSpellingsAsOne;
};

class CanonicalNameTest : public ProgramScriptTest {};

TEST_F(CanonicalNameTest, EveryPlaceThatComparesNamesTakesCanonicallyEquivalentOnesAsOne) {
    const std::vector<CanonicalPlace> places = {
        {"a new preset named like a saved one is numbered",
         [] {
             const VeskPreset saved{platform::UUID(),
                                    composedCafe,
                                    VeskPresetKind::grid,
                                    "1",
                                    {VeskTile{platform::UUID(), "Tile 1", {0, 0, 1, 1}}},
                                    0};
             VeskLayoutEditorController editor({saved}, "1", std::nullopt, nullptr, nullptr);
             editor.beginNewGridPreset();
             editor.setEditingName(decomposedCafe);
             editor.saveCurrentPreset();
             return editor.editingName() == decomposedCafe + " 2";
         }},
        {"the restore's pick: one lower-cased title contains the other (+400)",
         [] {
             // Equal frames: only the title's score can set the second window before the first.
             const platform::CGRect frame{100, 100, 800, 600};
             const pid_t pid = runNotesOnTheLaptop({testsupport::windowSpec("Other", frame),
                                                    testsupport::windowSpec(composedCafe + " Notes", frame)});
             const auto cafe = windowTitled(pid, composedCafe + " Notes");
             WindowManager::AXWindowTracker tracker;
             return WindowManager::pickBestAXWindow(
                        platform::NSRunningApplication(pid), {windowTitled(pid, "Other"), cafe}, tracker,
                        frame, platform::NSScreen::screens().front(), decomposedCafe, std::nullopt) == cafe;
         }},
        {"the Space move's search: an equal title costs nothing",
         [] {
             // Top-left (100, 100, 400, 300): the composed title right there (0 + 0 when equal, 35
             // when only contained), the decomposed one 20 points off (20 + 0).
             const pid_t pid =
                 runNotesOnTheLaptop({testsupport::windowSpec(composedCafe, {100, 500, 400, 300}),
                                      testsupport::windowSpec(decomposedCafe, {120, 500, 400, 300})});
             const auto found =
                 WindowManager::resolveCGWindowIDForMove(pid, {100, 100, 400, 300}, decomposedCafe, 1.6);
             return found == windowTitled(pid, composedCafe).window;
         }},
        {"the restore groups rows by bundle identifier",
         [] {
             WindowValue composed, decomposed;
             composed.bundleIdentifier = "com.example." + composedCafe;
             decomposed.bundleIdentifier = "com.example." + decomposedCafe;
             return WindowManager::groupWindowsByBundle({composed, decomposed}).size() == 1;
         }},
        {"snap areas",
         [] {
             const SnapArea area{platform::UUID(), composedCafe, 0, 0, 0.5, 1, 1, 2880, 1800, false};
             SnapArea other = area;
             other.name = decomposedCafe;
             return area == other;
         }},
        {"snapshot placements",
         [] {
             const SnapshotPlacement placement{
                 WindowId("7"), "com.example." + composedCafe, DisplayId("1"), {0, 0, 720, 875}};
             SnapshotPlacement other = placement;
             other.bundleIdentifier = "com.example." + decomposedCafe;
             return placement == other;
         }},
        {"pop-up options",
         [] {
             return PopupOption{"fr", composedCafe} == PopupOption{"fr", decomposedCafe};
         }},
        {"the console's menu paths",
         [this] {
             // A display named with the composed "é"; the path typed with the decomposed one.
             return runScript("desktop default\nscreen add 7 frame 3360 0 800 600 visible 3360 0 800 575 name \"" +
                              composedCafe + "\"\nprogram launch\nexpect menu \"Move to Display\" > \"Display 3: " +
                              decomposedCafe + "\" present\n") == 0;
         }},
    };
    for (const auto& row : places) {
        resetSharedInstances();
        EXPECT_TRUE(row.takesBothSpellingsAsOne()) << row.place;
    }
}

} // namespace canonicalnames
