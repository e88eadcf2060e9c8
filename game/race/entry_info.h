#pragma once

#include "engine/core/handle.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace Vrek {

// One bound row of a result table: the cell widgets by column. Cells the row lacks stay empty.
struct EntryInfo {
    using TextRef = eng::Handle<eng::Text>;

    TextRef position;
    TextRef name;
    TextRef vehicle;
    TextRef bestLap;
    TextRef totalTime;
    TextRef gap;
    TextRef totalPoints;
    TextRef totalDistance;
    TextRef totalSpeed;
    eng::Handle<eng::Image> nationality;
    TextRef speedtrapSpeed;
    TextRef pointsRound1;
    TextRef pointsRound2;
    TextRef pointsRound3;
    TextRef gridsRound1;
    TextRef gridsRound2;
    TextRef gridsRound3;
};

}  // namespace Vrek
