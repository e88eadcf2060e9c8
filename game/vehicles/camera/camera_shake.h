#pragma once

#include "engine/core/component.h"
#include "engine/math/vec3.h"

namespace Vrek {

// A short shake of the camera it sits on, played when the player's car takes a strong hit. It adds
// a decaying offset after the camera has placed itself and takes it away before the next frame's
// placement, so the camera's own following never sees it. It stays still in a replay and while
// the race is watched after the finish.
class CameraShake : public eng::Component {
public:
    static constexpr float kSeconds = 0.4f;
    // Offset at full strength, metres.
    static constexpr float kMaxAmplitude = 0.25f;

    // Starts a shake; `strength` from 0 to 1 scales it. A stronger hit takes over a weaker one.
    void Shake(float strength);
    bool Shaking() const { return left_ > 0; }

    void Update() override;
    void LateUpdate() override;

private:
    float strength_ = 0;
    float left_ = 0;
    eng::Vec3 applied_{};
};

}  // namespace Vrek
