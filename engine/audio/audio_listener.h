#pragma once

#include "engine/core/component.h"

namespace eng {

// Where the scene is heard from: 3-D sources are attenuated and panned relative to the first
// active listener. The volume and pause are global, as there is one output.
class AudioListener : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;

    static float Volume();
    // Clamped to 0..1.
    static void SetVolume(float volume);
    // While paused no source advances and nothing is heard.
    static bool IsPaused();
    static void SetPaused(bool paused);
};

}  // namespace eng
