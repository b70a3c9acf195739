// Times `desktop load` of a desktop file with many windows, or many displays: parsing, checking
// every field and building the simulated desktop. The time per window or display should stay flat
// as the count grows.
#include "console/DesktopFile.hpp"

#include "platform/control/SharedInstances.hpp"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// The laptop with `count` windows spread over 20 applications.
std::string desktopWith(long count) {
    std::string apps;
    const long perApp = (count + 19) / 20;
    long made = 0;
    for (int a = 0; a < 20 && made < count; ++a) {
        if (!apps.empty()) apps += ",";
        apps += R"({"bundleIdentifier": "com.example.app)" + std::to_string(a) + R"(", "windows": [)";
        for (long w = 0; w < perApp && made < count; ++w, ++made) {
            if (w > 0) apps += ",";
            apps += R"({"title": "W)" + std::to_string(made) + R"(", "frame": [)" + std::to_string(10 + w % 500) +
                    ", " + std::to_string(40 + w % 300) + ", 400, 300]}";
        }
        apps += "]}";
    }
    return R"({"fixture": "laptop", "apps": [)" + apps + "]}";
}

// Loads `text` once an iteration, the desktop reset between loads outside the timing; `counted`
// names the benchmark's argument among its counters.
void loadRepeatedly(benchmark::State& state, const std::string& text, const char* counted) {
    for (auto _ : state) {
        tilmora::DesktopFile::load(text);
        state.PauseTiming();
        platform::SharedInstances::resetAll();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
    state.counters[counted] = static_cast<double>(state.range(0));
}

void BM_DesktopLoad(benchmark::State& state) {
    loadRepeatedly(state, desktopWith(state.range(0)), "windows");
}

// `count` displays of 100 x 100 points in a row, the first main.
std::string desktopWithDisplays(long count) {
    std::string displays;
    for (long i = 0; i < count; ++i)
        displays += std::string(i ? "," : "") + R"({"frame": [)" + std::to_string(i * 100) + ", 0, 100, 100]}";
    return R"({"displays": [)" + displays + "]}";
}

void BM_DesktopLoadDisplays(benchmark::State& state) {
    loadRepeatedly(state, desktopWithDisplays(state.range(0)), "displays");
}

} // namespace

BENCHMARK(BM_DesktopLoadDisplays)->Arg(500)->Arg(4000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_DesktopLoad)->Arg(1000)->Arg(8000)->Arg(40000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
