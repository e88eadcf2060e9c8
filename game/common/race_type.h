#pragma once

namespace Vrek {

// Stored in settings and authored in championship rounds, so the numbers are fixed.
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

}  // namespace Vrek
