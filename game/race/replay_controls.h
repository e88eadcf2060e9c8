#pragma once

#include "engine/core/component.h"

namespace Vrek {

// The replay panel's buttons. They act only while the replay plays, so a stray press during the
// race cannot end it.
class ReplayControls : public eng::Component {
public:
    void ExitReplay();
    void AdjustPlaybackSpeed(int speed);
    void PauseReplay();
    // The next car for the cinematic camera.
    void ChangeTarget();
    // Between the cinematic camera and the player camera's views.
    void SwitchCamera();
};

}  // namespace Vrek
