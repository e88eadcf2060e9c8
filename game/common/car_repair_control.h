#pragma once

#include "engine/core/component.h"

namespace Vrek {

// A car's damage as the replay sees it: a replay that starts over repairs every car it finds
// through this. The damage component derives from it.
class CarRepairControl : public eng::Component {
public:
    virtual void Repair() = 0;
};

}  // namespace Vrek
