#pragma once

#include "engine/core/component.h"

namespace Vrek {

// The AI driver's difficulty levels (names as the scenes and stored settings spell them).
enum class AiDifficulty { Custom = 0, Easy = 1, Meduim = 2, Hard = 3 };

// The race hands a car between the player's input and the AI driver without depending on either
// component: the AI driver derives from AiDriverControl, the player's input from
// PlayerInputControl, and the race finds them on a car by these types.
class AiDriverControl : public eng::Component {
public:
    virtual void SetDifficulty(AiDifficulty difficulty) = 0;
};

class PlayerInputControl : public eng::Component {
public:
    // The hold of the player's car while the lights are red, and its release at the green light.
    virtual void AdjustForReds() = 0;
    virtual void AdjustBackAfterReds() = 0;
    // The slow-speed help; the race calls it every frame once it has started.
    virtual void AdjustVehicleAtSlowSpeeds() = 0;
};

// The car's physics on its root; the race switches it off for a knocked-out player.
class CarPhysicsControl : public eng::Component {};

}  // namespace Vrek
