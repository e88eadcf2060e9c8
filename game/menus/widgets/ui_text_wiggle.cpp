/*
 * Moves the transform between a start pose, read once, and an end pose that is redrawn after each
 * round trip. Because every end is drawn around the start pose, the title can't drift away over
 * time.
 */
#include "game/menus/widgets/ui_text_wiggle.h"

#include <algorithm>

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace {

float Around(float centre, float range) {
    return eng::Random::Range(centre - range, centre + range);
}

}  // namespace

void UITextWiggle::Start() {
    startPos = GetTransform().Position();
    startRot = GetTransform().EulerAngles();
    NewEnds();
}

// Drawn in a fixed order: position x, y, z, then rotation x, y, z, each only when it moves.
void UITextWiggle::NewEnds() {
    startTime = eng::Time::GameTime();
    endPos.x = Around(startPos.x, posRange);
    endPos.y = Around(startPos.y, posRange);
    endPos.z = noZMove ? startPos.z : Around(startPos.z, posRange);
    endRot.x = lockRotToZ ? startRot.x : Around(startRot.x, rotRange);
    endRot.y = lockRotToZ ? startRot.y : Around(startRot.y, rotRange);
    endRot.z = Around(startRot.z, rotRange);
}

void UITextWiggle::Update() {
    const float t = (eng::Time::GameTime() - startTime) / animDur;
    if (t >= 1) {
        // NewEnds also restarts the clock, so the next frame begins near t = 0, back at the start
        // pose.
        NewEnds();
        return;
    }
    // The weight rises and falls once per move: t = 0.25 gives 0.5, t = 0.5 gives 1 and t = 0.75
    // gives 0.5 again.
    const float w = std::clamp(t < 0.5f ? 2 * t : 2 * (1 - t), 0.0f, 1.0f);
    GetTransform().SetPosition(startPos + (endPos - startPos) * w);
    GetTransform().SetEulerAngles(startRot + (endRot - startRot) * w);
}
