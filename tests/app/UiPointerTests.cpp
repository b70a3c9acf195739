// A `ui` verb as a person's action at its element: the pointer goes there, the program's monitors
// see the click, a point the pointer cannot reach is refused, and a slider's knob is let go where
// the value lies.
#include "support/ProgramScriptTest.hpp"
#include "support/TableRow.hpp"

#include <gtest/gtest.h>

namespace {

using tilmora::DesktopConsole;

class UiPointerTest : public ProgramScriptTest {
protected:
    /// Runs `script` on a fresh desktop and program: its exit status.
    int runFresh(const std::string& script) {
        resetSharedInstances();
        tilmora::ProgramHost::shared().reset();
        return run(script);
    }
};

/// A script, the exit status it ends with (an expect that fails gives 1) and a text its transcript
/// must hold ("" for none).
struct ScriptCase {
    const char* name;
    std::string script;
    int status;
    const char* holds;
};

/// Each script on a desktop, a program and user defaults of its own.
class UiPointerScriptTest : public ProgramScriptTest, public ::testing::WithParamInterface<ScriptCase> {};

const std::string kPreferences = "desktop default\nprogram launch\nmenu pick \"Preferences…\"\nwait 1\n";

TEST_P(UiPointerScriptTest, AUiVerbIsAPersonsClickWhereTheElementShows) {
    const ScriptCase& c = GetParam();
    EXPECT_EQ(run(c.script), c.status) << transcript();
    EXPECT_NE(transcript().find(c.holds), std::string::npos) << transcript();
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, UiPointerScriptTest,
    ::testing::Values(
        ScriptCase{
            "the snap bar takes the click as a person's, the pointer left on the button",
            "desktop default\nmouse move 700 840\nprogram launch\nmenu pick \"Show Snap Bar\"\nwait 1\n"
            "ui click \"snap bar\" \"topHalf\"\nwait 1\n"
            "expect window com.apple.TextEdit \"Untitled\" frame 0 437.5 1440 437.5\n"
            "expect pointer 131.5 831\n",
            DesktopConsole::exitOk, ""},
        ScriptCase{"a click outside a recording recorder ends the recording, seen by the local monitor",
                   kPreferences + "ui click \"Preferences\" \"snap-left-half\"\n"
                                  "expect ui \"Preferences\" \"snap-left-half\" recording\n"
                                  "ui click \"Preferences\" \"prefs.save\"\n"
                                  "expect ui \"Preferences\" \"snap-left-half\" not recording\n"
                                  "expect pointer 1170 41\n",
                   DesktopConsole::exitOk, ""},
        ScriptCase{
            "a button below the display is refused",
            kPreferences + "drag 500 852 to 500 200\nui click \"Preferences\" \"prefs.save\"\n",
            DesktopConsole::exitError,
            "error: line 6: \"prefs.save\" in \"Preferences\" does not show: it lies below display 1\n"},
        ScriptCase{"a hand that holds the button down cannot click",
                   kPreferences + "mouse move 700 500\nmouse down\nui click \"Preferences\" \"prefs.save\"\n",
                   DesktopConsole::exitError,
                   "error: line 7: a mouse button is held: mouse up lets it go before the pointer can work "
                   "\"prefs.save\"\n"},
        ScriptCase{"ui type clicks its field and types over the whole text",
                   "desktop default\nprogram launch\nmenu pick \"Show Snapshot Manager\"\nwait 1\n"
                   "ui type \"Tilmora Snapshots\" \"snapshot.nameField\" \"Desk\"\n"
                   "ui type \"Tilmora Snapshots\" \"snapshot.nameField\" \"Büro\"\n"
                   "expect ui \"Tilmora Snapshots\" \"snapshot.nameField\" value \"Büro\"\n"
                   "expect pointer 659.5 682.5\n",
                   DesktopConsole::exitOk, ""},
        ScriptCase{
            "a drag to a point below the display is refused: nothing is drawn, the pointer stays",
            "desktop default\nprogram launch\nmenu pick \"Layout Editor…\"\n"
            "ui click \"preset editor\" \"New Tile\"\nmouse move 100 100\n"
            "ui drag \"preset editor\" \"canvas\" 40 40 to 200 1000\n"
            "expect ui \"preset editor\" \"inspector.tileRect\" text \"x 0.050  y 0.050  w 0.900  h 0.900\"\n"
            "expect pointer 100 100\nwait 1\n",
            DesktopConsole::exitError,
            "error: line 6: \"canvas\" in \"preset editor\" cannot be dragged: its end point lies below "
            "display 1\n> expect ui \"preset editor\" \"inspector.tileRect\" text \"x 0.050  y 0.050  w "
            "0.900  h 0.900\"\n> expect pointer 100 100\n> wait 1\n"},
        ScriptCase{
            "ui type on a chord recorder is refused: it records no chord",
            kPreferences + "ui type \"Preferences\" \"snap-left-half\" \"abc\"\n"
                           "expect ui \"Preferences\" \"snap-left-half\" text \"⌃⌥←\"\n"
                           "expect ui \"Preferences\" \"snap-left-half\" not recording\nwait 1\n",
            DesktopConsole::exitError,
            "error: line 5: \"snap-left-half\" in \"Preferences\" is not a text field: it is a chord "
            "recorder (ui click, then key CHORD records one)\n> expect ui \"Preferences\" \"snap-left-half\" "
            "text \"⌃⌥←\"\n> expect ui \"Preferences\" \"snap-left-half\" not recording\n> wait 1\n"}));

TEST_F(UiPointerTest, ASlidersKnobIsLetGoWhereTheValueLiesAtEveryDisplayScale) {
    // The form rounds the knob's value to its step (1, and 2 for the reserve), halves up; each
    // slide starts where the one before left the knob.
    const std::vector<testsupport::TableRow<const char*, const char*>> slides = {
        {"a whole value", "\"prefs.gapsHorizontal\" 10", "WMGapHorizontal = double 10.0"},
        {"a half on a step of 1", "\"prefs.gapsHorizontal\" 7.5", "WMGapHorizontal = double 8.0"},
        {"an odd value on a step of 2", "\"prefs.stageReserveLeft\" 3",
         "WMStageReserveLeftWidth = double 4.0"},
        {"a larger odd value", "\"prefs.stageReserveLeft\" 151", "WMStageReserveLeftWidth = double 152.0"},
        {"from there on up", "\"prefs.stageReserveLeft\" 201", "WMStageReserveLeftWidth = double 202.0"},
    };
    std::string lines;
    for (const auto& slide : slides) {
        const std::string key = std::string(slide.expected).substr(0, std::string(slide.expected).find(' '));
        lines += std::string("ui slide \"Preferences\" ") + slide.given +
                 "\nui click \"Preferences\" \"prefs.save\"\ndefaults read " + key + "\n";
    }
    const std::pair<const char*, std::string> scales[] = {
        {"on the laptop (scale 2)", ""},
        {"on the external display (scale 1)", "drag 500 852 to 2100 900\n"},
    };
    for (const auto& [scale, move] : scales) {
        SCOPED_TRACE(scale);
        EXPECT_EQ(runFresh(kPreferences + move + lines), DesktopConsole::exitOk) << transcript();
        const std::string text = transcript();
        std::size_t at = 0;
        for (const auto& slide : slides) {
            SCOPED_TRACE(slide.name);
            at = text.find(std::string("> ui slide \"Preferences\" ") + slide.given, at);
            ASSERT_NE(at, std::string::npos) << text;
            // The answer of the `defaults read` after the slide and the Save.
            const std::size_t read = text.find("> defaults read", at);
            ASSERT_NE(read, std::string::npos) << text;
            const std::size_t answer = text.find('\n', read) + 1;
            EXPECT_EQ(text.substr(answer, text.find('\n', answer) - answer), slide.expected);
        }
    }
}

} // namespace
