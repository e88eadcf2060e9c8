/*
 * Takes the object's pose once in Start and writes it back whenever ResetPosition is called.
 */
#include "game/race/qel_original_position.h"

#include "engine/core/transform.h"

namespace Vrek {

void QelOriginalPosition::Start() {
    originalPos = GetTransform().Position();
    originalRot = GetTransform().Rotation();
}

void QelOriginalPosition::ResetPosition() {
    GetTransform().SetPositionAndRotation(originalPos, originalRot);
}

}  // namespace Vrek
