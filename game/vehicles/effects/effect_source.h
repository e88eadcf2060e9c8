#pragma once

#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/handle.h"
#include "engine/math/vec3.h"
#include "engine/physics/rigidbody.h"
#include "game/common/car_control.h"
#include "game/race/statistics.h"
#include "game/vehicles/ai/opponent_control.h"

namespace Dravo {

// The car above a smoke or fire effect, as the effect reads it: where it is, how damaged its
// engine is, and whether it is out of the race. The player's car is known by its root's tag, so
// the effect's own object stays untagged.
class EffectSource {
public:
    // Finds the car's parts from the effect's object upwards.
    void Find(const eng::Component& effect);

    const eng::Rigidbody* Body() const { return body_.Get(); }
    // Where the car's body is, or `otherwise` without one. Read from its transform, which the
    // physics step leaves on the body's pose, so no pose is worked out again for each effect.
    eng::Vec3 Position(eng::Vec3 otherwise) const;
    const Vrek::OpponentControl* Ai() const { return ai_.Get(); }
    bool IsPlayer() const;
    // The damage the player's input counted, or `otherwise` when the car has no player input.
    int PlayerDamage(int otherwise) const;
    bool KnockedOut() const;

private:
    eng::Handle<eng::Rigidbody> body_;
    eng::Handle<Vrek::OpponentControl> ai_;
    eng::Handle<Vrek::Statistics> stats_;
    eng::Handle<eng::Entity> root_;
    eng::Handle<Vrek::PlayerInputControl> input_;
};

}  // namespace Dravo
