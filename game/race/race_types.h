#pragma once

#include "game/common/race_type.h"

namespace Vrek {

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

// The tags and trigger names the race matches on.
inline constexpr const char* kPlayerTag = "Player";
inline constexpr const char* kOpponentTag = "Opponent";

}  // namespace Vrek
