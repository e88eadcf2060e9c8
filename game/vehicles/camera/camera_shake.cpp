#include "game/vehicles/camera/camera_shake.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/math/noise.h"
#include "game/race/race_manager.h"

namespace Vrek {

namespace {

// Noise sampled at this rate gives a few jolts a second; each axis reads its own row.
constexpr float kNoiseRate = 25;

bool Replaying() {
    const RaceManager* race = RaceManager::instance.Get();
    return race != nullptr && (race->_raceState == RaceState::Replay || race->watchingRace);
}

}  // namespace

void CameraShake::Shake(float strength) {
    if (Replaying()) return;
    const float s = eng::Mathf::Clamp01(strength);
    if (Shaking() && s < strength_) return;
    strength_ = s;
    left_ = kSeconds;
}

void CameraShake::Update() {
    GetTransform().SetPosition(GetTransform().Position() - applied_);
    applied_ = {};
}

void CameraShake::LateUpdate() {
    if (!Shaking()) return;
    left_ = std::max(0.0f, left_ - eng::Time::DeltaTime());
    if (Replaying()) {
        left_ = 0;
        return;
    }
    // Noise in [0, 1] about its middle, fading out over the shake.
    const float t = eng::Time::GameTime() * kNoiseRate;
    const float amplitude = kMaxAmplitude * strength_ * (left_ / kSeconds);
    const auto jolt = [t](float row) { return (eng::PerlinNoise(t, row) - 0.5f) * 2; };
    applied_ = eng::Vec3{jolt(0.31f), jolt(1.73f), jolt(2.57f)} * amplitude;
    GetTransform().SetPosition(GetTransform().Position() + applied_);
}

}  // namespace Vrek
