/*
 * Follows the target at a fixed offset that does not turn with it.
 */
#include "game/race/racer_pointer.h"

namespace Vrek {

void RacerPointer::LateUpdate() {
    if (const eng::Transform* car = target.Get())
        GetTransform().SetPosition(car->Position() + offset);
}

}  // namespace Vrek
