#pragma once

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace content {

// The oval's race with every seat driven by the AI and the field knocked about a couple of seconds
// after the start: every car dented and smoking, two of them burning and two missing a front
// wheel, with exhaust flames and wall dust going off, seen from beside the front of a car that lost
// a wheel. What the screenshot of the damage and the renderer's benchmark of the extras show.
inline constexpr std::string_view kDamageShowcaseScene = "OvalShowcaseDamaged";

// Needs the race content (the teams, their cars, the track scenes) registered first.
void RegisterDamageShowcaseScene();

// The showcase's script: the damage once the cars are rolling, then a backfire and a wall hit
// now and then.
class DamageShowcaseDirector : public eng::Component {
public:
    // Seconds after the start before the field is damaged.
    float damageAfter = 2;
    float backfireEvery = 0.5f;
    float wallHitEvery = 1.5f;

    void Update() override;
    // Once the field is damaged, the race's main camera rides beside the followed car.
    void LateUpdate() override;

private:
    void DamageTheField();
    void Backfire();
    void WallHit();

    struct Runtime {
        bool damaged = false;
        float sinceStart = 0;
        float nextBackfire = 0;
        float nextWallHit = 0;
        int backfires = 0;
    };
    eng::NotCopied<Runtime> runtime_;
};

}  // namespace content
