#pragma once

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/handle.h"
#include "engine/math/quat.h"
#include "engine/math/vec3.h"
#include "engine/ui/text.h"

namespace Vrek {

// The animated coin of the toss for pole. The caller sets `playerChoseHeads`, then `isHeads`,
// then `flip`; the coin rises spinning, falls back to the floor, comes to rest on the face of the
// outcome, says who starts on pole and reveals the control that starts the race.
class CoinFlip : public eng::Component {
public:
    static constexpr float kLandHeight = 0.05f;

    eng::Handle<eng::Text> HeadsOrTailsText;
    eng::Handle<eng::Entity> HeadsButton;
    eng::Handle<eng::Entity> TailsButton;
    eng::Handle<eng::Entity> StartRaceButton;
    bool goingUp = true;
    int rotationSpeed = 2000;  // degrees per second
    int moveSpeed = 3;         // units per second
    int maxHeight = 4;         // rises while below maxHeight - 1
    float landHeight = 0;
    bool hasFlipped = false;
    bool flip = false;
    bool isHeads = false;
    bool playerChoseHeads = false;
    eng::Quat originalRot;

    void Start() override;
    void Update() override;

    // Back to rest with the calls offered and no result, for a toss once its screen opens again.
    void Rearm();

    // What the coin says for an outcome and the player's call.
    static std::string_view ResultText(bool heads, bool playerCalledHeads);
    // The coin's rest rotation for an outcome: the start rotation, or turned over about its own
    // x axis so that the other face shows.
    eng::Quat RestRotation(bool heads) const;

private:
    void Toss();
    void ShowResult();
    void ShowCalls(bool shown);

    eng::Vec3 restPosition_{};
};

// The toss for pole as the menus and the hub make it: one draw in [0, 2), 0 heads, logged
// ("HEADS!" or "TAILS!"); the player's team has pole when the call matches, stored as the
// preferences' "PlayerPole" (1 or 0). The coin, when there is one, is given the outcome and set
// flipping. True when the player has pole.
bool TossForPole(CoinFlip* coin, bool playerChoseHeads);

}  // namespace Vrek
