#pragma once

#include "engine/core/handle.h"
#include "game/championships/qel_track_data.h"
#include "game/common/race_type.h"

namespace Vrek {

// One round of a single-driver championship: the track whose scene it races on, the race type
// and the laps.
struct QelChampionshipRound {
    eng::Handle<QelTrackData> trackData;
    RaceType raceType = RaceType::Circuit;
    int laps = 3;
};

}  // namespace Vrek
