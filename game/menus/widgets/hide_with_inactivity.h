#pragma once

#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/handle.h"

// A panel (hints over a screen) that hides itself after a while without a touch or a click and
// shows again at the next one. It counts real time, so it hides while the game is paused too.
class HideWithInactivity : public eng::Component {
public:
    eng::Handle<eng::Entity> panelToHide;
    float timeUntilHidden = 0;     // seconds, set with the scene
    float currCountdownValue = 0;  // seconds since the last touch, for display
    float lastInterval = 0;        // the real time of the last touch

    void Start() override;
    void Update() override;
};
