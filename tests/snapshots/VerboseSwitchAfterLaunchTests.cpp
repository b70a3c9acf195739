// The window operations' verbose switch after the program's launch: the launch leaves it off
// whatever "WMVerboseLogging" says, and the first snapshot save sets it from that setting.
#include "shell/ShellFixture.hpp"

#include "model/Settings.hpp"
#include "snapshots/PersistenceController.hpp"
#include "snapshots/SnapshotSave.hpp"
#include "windows/WindowManager.hpp"

#include <gtest/gtest.h>

#include <optional>

namespace tilmora {
namespace {

class VerboseSwitchAfterLaunchTest : public ShellTest {
protected:
    void restoreFixture() override {
        ShellTest::restoreFixture();
        desk().addDisplay(testsupport::builtInPanelSpec());
        desk().setAccessibilityTrusted(true);
    }
};

TEST_F(VerboseSwitchAfterLaunchTest, TheLaunchLeavesItOffAndASaveSetsItAsTheSettingSays) {
    const struct {
        const char* name;
        std::optional<bool> stored;
        bool afterSave;
    } cases[] = {
        {"registered default", std::nullopt, true}, {"stored off", false, false}, {"stored on", true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        resetSharedInstances();
        if (c.stored) defaults().set(platform::PropertyValue(*c.stored), settings::verboseLogging.key);
        runFrontmost(notesApp(), {window("Doc", {100, 250, 800, 600})});
        makeShell().applicationDidFinishLaunching();
        EXPECT_FALSE(WindowManager::verboseLogging());

        PersistenceController store(true);
        bool saved = false;
        WindowManager::saveSnapshot("Desk", store.viewContext(),
                                    [&](bool ok, const std::string&) { saved = ok; });
        EXPECT_TRUE(saved);
        EXPECT_EQ(WindowManager::verboseLogging(), c.afterSave);
    }
}

} // namespace
} // namespace tilmora
