#pragma once

#include "engine/core/handle.h"
#include "game/championships/qel_track_data.h"
#include "game/common/race_type.h"

namespace Vrek {

// One round of a teams championship. Only the track's scene is used: a championship race has the
// race type and laps of every two-team race, which these two carry.
struct TeamsChampionshipRound {
    eng::Handle<QelTrackData> trackData;
    RaceType raceType = RaceType::Runoff;
    int laps = 12;
};

}  // namespace Vrek
