#include <benchmark/benchmark.h>

#include "BenchSandbox.hpp"

#include "console/DesktopConsole.hpp"

#include "platform/control/BundleControl.hpp"
#include "platform/control/LocaleControl.hpp"

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

/// The simulated runtime with the program's English texts, made before the console that runs on it.
struct TypingSandbox {
    TypingSandbox() {
        benchsupport::simulatedSandbox("tilmora-bench-typing");
        platform::BundleControl::setResourceDirectory(std::filesystem::path(__FILE__).parent_path().parent_path() /
                                                      "resources");
        platform::LocaleControl::setPreferredLanguages(std::vector<std::string>{"en"});
    }
};

/// The program on the console's default desktop with its snapshot manager open.
struct TypingSession {
    TypingSession() { console.runString("desktop default\nprogram launch\nmenu pick \"Show Snapshot Manager\"\n"); }
    /// Runs one console line; returns whether it passed.
    bool run(const std::string& line) {
        out.str("");
        console.runString(line + "\n");
        return out.str().find("error:") == std::string::npos;
    }
    /// The field's text as `ui show` prints it (quoted).
    std::string fieldValue() {
        out.str("");
        console.runString("ui show \"Tilmora Snapshots\"\n");
        const std::string shown = out.str();
        const auto from = shown.find("value=\"");
        if (from == std::string::npos) return {};
        return shown.substr(from + 7, shown.find("\" frame", from) - from - 7);
    }

    TypingSandbox sandbox;
    std::ostringstream out;
    tilmora::DesktopConsole console{out};
};

// `ui type` of 100,000 characters into the snapshot manager's name field, "e" and "é" in turn:
// half typed by their key, half inserted as an input method commits a character no key types.
// The verb's click, Command-A and Return are in it. Target: 1.5 s.
void BM_UiTypeHalfKeyboardCharacters(benchmark::State& state) {
    TypingSession session;
    std::string text;
    for (int i = 0; i < 50'000; ++i)
        text += "e\xC3\xA9";
    const std::string line = "ui type \"Tilmora Snapshots\" \"snapshot.nameField\" \"" + text + "\"";
    for (auto _ : state) {
        if (!session.run(line)) {
            state.SkipWithError("ui type failed");
            break;
        }
    }
    if (session.fieldValue() != text) state.SkipWithError("the field does not hold the typed text");
}
BENCHMARK(BM_UiTypeHalfKeyboardCharacters)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
