#pragma once

#include "console/DesktopConsole.hpp"
#include "support/PlatformTest.hpp"

#include <sstream>
#include <string>
#include <vector>

/// Runs whole desktop-console scripts, each in a console of its own.
class ConsoleScriptTest : public PlatformTest {
protected:
    /// Runs `script` in a fresh console (which ends with it); returns the exit status. The
    /// transcript is in `out`.
    int run(const std::string& script) {
        out.str("");
        tilmora::DesktopConsole console(out);
        return console.runString(script);
    }
    /// Runs more lines in `console`, which goes on after them; returns what they printed.
    std::string more(tilmora::DesktopConsole& console, const std::string& lines) {
        out.str("");
        console.runString(lines);
        return out.str();
    }
    /// Runs the lines of each row of a test table (its `given`) in `console`, in turn, and hands
    /// the row and what its lines printed to `check`.
    template <class Row, class Check>
    void runEach(tilmora::DesktopConsole& console, const std::vector<Row>& rows, Check check) {
        for (const auto& row : rows)
            check(row, more(console, std::string(row.given) + "\n"));
    }
    std::string transcript() const { return out.str(); }

    std::ostringstream out;
};
