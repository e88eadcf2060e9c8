/*
 * Finds the parts of a car around an effect and answers questions from them. Find has to run
 * first; afterwards a query whose part is missing gives the caller's fallback or false.
 */
#include "game/vehicles/effects/effect_source.h"

#include "engine/core/transform.h"
#include "game/race/race_types.h"

namespace Dravo {

void EffectSource::Find(const eng::Component& effect) {
    body_ = effect.GetComponentInParent<eng::Rigidbody>();
    ai_ = effect.GetComponentInParent<Vrek::OpponentControl>();
    stats_ = effect.GetComponentInParent<Vrek::Statistics>();
    eng::Entity& root = effect.GetTransform().Root().GetEntity();
    root_ = &root;
    // Looked up on the root entity alone, unlike the components above, which may sit on any
    // parent.
    input_ = root.GetComponent<Vrek::PlayerInputControl>();
}

eng::Vec3 EffectSource::Position(eng::Vec3 otherwise) const {
    const eng::Rigidbody* body = body_.Get();
    // The body's place stands for the car's, not the effect's own.
    return body != nullptr ? body->GetTransform().Position() : otherwise;
}

bool EffectSource::IsPlayer() const {
    const eng::Entity* root = root_.Get();
    return root != nullptr && root->CompareTag(Vrek::kPlayerTag);
}

int EffectSource::PlayerDamage(int otherwise) const {
    const Vrek::PlayerInputControl* input = input_.Get();
    return input != nullptr ? input->EngineDamageCount() : otherwise;
}

bool EffectSource::KnockedOut() const {
    const Vrek::Statistics* stats = stats_.Get();
    return stats != nullptr && stats->knockedOut;
}

}  // namespace Dravo
