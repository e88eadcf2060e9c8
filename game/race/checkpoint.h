#pragma once

#include "engine/core/component.h"

namespace Vrek {

// A trigger volume that counts in speed-trap and checkpoint races.
class Checkpoint : public eng::Component {
public:
    enum class CheckpointType { Speedtrap = 0, TimeCheckpoint = 1 };

    CheckpointType checkpointType = CheckpointType::Speedtrap;
    float timeToAdd = 0;
};

}  // namespace Vrek
