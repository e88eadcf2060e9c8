#pragma once

#include <string>

namespace Vrek {

// One entry of a reward table; entry i pays finishing position i + 1. A teams championship's
// table pays its title (entry 0) and a lost final (entry 1); its `trackUnlock` names the
// championship that the title unlocks.
struct RaceRewards {
    int currency = 0;
    std::string vehicleUnlock;
    std::string trackUnlock;
};

}  // namespace Vrek
