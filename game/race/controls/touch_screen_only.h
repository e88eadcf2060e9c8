#pragma once

#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/handle.h"

namespace game {

// Shows `controls` (the on-screen driving controls) only where the player drives by touch: on a
// phone, or in a window whose screen has been touched. A desktop played with keys, a pad or the
// mouse keeps big buttons off the track.
class TouchScreenOnly : public eng::Component {
public:
    eng::Handle<eng::Entity> controls;

    static bool DrivenByTouch();

    void OnEnable() override;
    void Update() override;

private:
    void Apply() const;
};

}  // namespace game
