#pragma once

#include <string>

namespace Vrek {

enum class RaceType {
    Circuit = 0,
    LapKnockout = 1,
    TimeTrial = 2,
    SpeedTrap = 3,
    Checkpoints = 4,
    Elimination = 5,
    Drift = 6,
    Runoff = 7,
};

enum class RaceState {
    StartingGrid = 0,
    Racing = 1,
    Paused = 2,
    UnPausing = 3,
    Complete = 4,
    KnockedOut = 5,
    Replay = 6,
    RedLights = 7,
};

enum class TimerType { CountUp = 0, CountDown = 1 };
enum class PlayerSpawnPosition { Randomized = 0, Selected = 1 };
enum class AISpawnType { Randomized = 0, Order = 1 };

// One entry of a reward table; entry i pays finishing position i + 1.
struct RaceRewards {
    int currency = 0;
    std::string vehicleUnlock;
    std::string trackUnlock;
};

// The tags and trigger names the race matches on.
inline constexpr const char* kPlayerTag = "Player";
inline constexpr const char* kOpponentTag = "Opponent";

}  // namespace Vrek
