/*
 * Looks up the Statistics of the target car; without a target, target_stats stays unchanged.
 */
#include "game/race/racer_name.h"

#include "engine/core/entity.h"
#include "game/race/statistics.h"

namespace Vrek {

void RacerName::Initialize() {
    if (const eng::Transform* car = target.Get())
        target_stats = car->GetEntity().GetComponent<Statistics>();
}

}  // namespace Vrek
