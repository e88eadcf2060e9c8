#pragma once

#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/handle.h"
#include "engine/render/camera.h"

namespace Vrek {

// The rear-view mirror: off on the grid, on from the first racing frame when the player has it
// switched on ("RearViewEnabled"), off for good once a replay or the watched race begins. It
// draws a vertically flipped image with front and back faces swapped. The HUD's frame around the
// picture (the race HUD's `rearViewMirror`, unless set) is shown exactly while the camera draws.
class QelMirrorCamera : public eng::Component {
public:
    eng::Handle<eng::Camera> cam;
    eng::Handle<eng::Entity> mirrorFrame;
    bool isReplay = false;
    bool raceStarted = false;
    bool rearviewEnabled = true;

    void Awake() override;
    void Start() override;
    void Update() override;

    // The flip applied before the camera draws.
    static void FlipProjection(eng::Camera& camera);

private:
    void ShowMirror(bool on);
};

}  // namespace Vrek
