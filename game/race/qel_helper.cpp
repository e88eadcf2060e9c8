#include "game/race/qel_helper.h"

#include <algorithm>
#include <cmath>

#include <fmt/core.h>

namespace Vrek {

namespace {

struct Parts {
    long long hours;
    long long minutes;
    long long seconds;
    long long milliseconds;
};

// A time past a day drops its days as it drops every larger component. The tables' times are
// never negative; one that is, or is no number, reads as none.
Parts Split(float time) {
    const double seconds = std::isfinite(time) ? static_cast<double>(time) : 0.0;
    // Far beyond any race, and still exact in the integer below.
    constexpr double kLongest = 1e12;
    const auto ms = static_cast<long long>(std::round(std::clamp(seconds, 0.0, kLongest) * 1000.0));
    return {ms / 3'600'000 % 24, ms / 60'000 % 60, ms / 1000 % 60, ms % 1000};
}

}  // namespace

std::string QelHelper::FormatTime(float seconds) {
    const Parts p = Split(seconds);
    return fmt::format("{:02}:{:02}.{:03}", p.minutes, p.seconds, p.milliseconds);
}

std::string QelHelper::FormatTime(float seconds, TimeFormat format) {
    const Parts p = Split(seconds);
    switch (format) {
        case TimeFormat::HrMinSec:
            return fmt::format("{:02}:{:02}:{:02}", p.hours, p.minutes, p.seconds);
        case TimeFormat::MinSec:
            return fmt::format("{:02}:{:02}", p.minutes, p.seconds);
        case TimeFormat::SecMs:
            return fmt::format("{}.{:03}", p.seconds, p.milliseconds);
        case TimeFormat::MinSecMs:
            break;
    }
    return fmt::format("{:02}:{:02}:{:03}", p.minutes, p.seconds, p.milliseconds);
}

}  // namespace Vrek
