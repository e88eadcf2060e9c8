// Runs one seeded quick race headless on the fixed step, every seat driven by the AI, from GO to
// the results, as fast as the machine allows; prints the results table and, as its last line, how
// much faster than real time it ran.
//
//   bench_race [--track NAME] [--laps N] [--seed S] [--extras on|off] [--replay on|off]
//
// With the extras off (the cars' damage, sound, smoke and fire switched off on the grid) the
// race runs on the physics and the drivers alone, for the cost of the extras per step; with the
// replay off nothing is recorded, for the cost of the recording. The replay's size is printed.
#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>

#include <fmt/core.h>

#include "content/race/headless_race.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/testing/engine_test.h"
#include "engine/testing/temp_dir.h"

namespace {

constexpr double kStepSeconds = 0.02;
constexpr const char* kUsage =
    "usage: bench_race [--track NAME] [--laps N] [--seed S] [--extras on|off] [--replay "
    "on|off]\n";

template <class T>
bool ParseNumber(std::string_view text, T& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

bool ParseOptions(int argc, char** argv, content::HeadlessRaceOptions& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view flag = argv[i];
        if (i + 1 >= argc) return false;
        const std::string_view value = argv[++i];
        if (flag == "--track") {
            options.track = value;
        } else if (flag == "--laps") {
            if (!ParseNumber(value, options.laps) || options.laps < 1) return false;
        } else if (flag == "--seed") {
            if (!ParseNumber(value, options.seed)) return false;
        } else if (flag == "--extras" || flag == "--replay") {
            if (value != "on" && value != "off") return false;
            (flag == "--extras" ? options.extras : options.replay) = value == "on";
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    content::HeadlessRaceOptions options;
    if (!ParseOptions(argc, argv, options)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const eng::testing::TempDir dataDir;
    eng::testing::ResetEngineForTest(dataDir);
    eng::Log::SetEcho(false);
    eng::Log::StopCapture();
    const content::HeadlessRaceResult result = content::RunHeadlessRace(options);
    eng::Engine::Reset();
    if (!result.ran) {
        std::fprintf(stderr, "bench_race: %s\n", result.error.c_str());
        return 1;
    }
    std::fputs(
        fmt::format("{} laps of {}, seed {}\n", options.laps, options.track, options.seed).c_str(),
        stdout);
    std::fputs(content::FormatResults(result).c_str(), stdout);
    if (options.extras) std::fputs(content::FormatExtras(result).c_str(), stdout);
    const double ratio = result.wallSeconds > 0 ? result.simulatedSeconds / result.wallSeconds : 0;
    const double steps = result.simulatedSeconds / kStepSeconds;
    std::printf("replay: %d frames, %.2f MB\n", result.replayFrames,
                static_cast<double>(result.replayBytes) / (1 << 20));
    std::printf("%.1f us per step\n", steps > 0 ? result.wallSeconds / steps * 1e6 : 0.0);
    std::printf("simulated %.1f s in %.3f s: %.0f x real time\n", result.simulatedSeconds,
                result.wallSeconds, ratio);
    return 0;
}
