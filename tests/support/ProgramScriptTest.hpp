#pragma once

#include "console/ProgramHost.hpp"
#include "support/ConsoleScriptTest.hpp"

#include <string>
#include <vector>

/// Runs whole console scripts that launch the real program, with its resources and English texts;
/// the program host is reset after each test.
class ProgramScriptTest : public ConsoleScriptTest {
protected:
    void restoreFixture() override {
        ConsoleScriptTest::restoreFixture();
        useProgramTextsInEnglish();
    }
    void TearDown() override {
        tilmora::ProgramHost::shared().reset();
        ConsoleScriptTest::TearDown();
    }
    /// Runs `lines` as an interactive session does (on the virtual clock): the desktop (a name
    /// `desktop` takes) built and the program launched before the first line, then each line in
    /// turn, echoed; a prompt of the program waits for the lines after it. Returns the session's
    /// exit status; the transcript from the first line on is in `out`.
    int runSession(const std::string& lines, const std::string& desktop = "default") {
        out.str("");
        tilmora::DesktopConsole::Options options;
        options.interactive = true;
        options.errorsSetStatus = false;
        tilmora::DesktopConsole console(out, options);
        if (desktop == "default")
            console.useDefaultDesktop();
        else
            console.useDesktop(desktop);
        console.prepare("program launch");
        out.str("");
        return console.runString(lines);
    }
    /// Runs `script` as `--script` does, to its verdict; returns the exit status.
    int runScript(const std::string& script) {
        out.str("");
        tilmora::DesktopConsole console(out);
        console.runString(script);
        return console.finishScript();
    }
    /// Everything the program printed since it was launched (its newest part in a long run).
    static std::string programLog() { return tilmora::ProgramHost::shared().output(); }
};
