#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"

namespace eng {
class Image;
}

// The logo scene's splash: its full-screen overlay clears (fade-out), the intro sound plays, and
// 4 s later the overlay covers the screen again (fade-in) and the menu scene is loaded through the
// scene loader. With the default speed the overlay clears in 2 s and covers in 1 s, so the menu
// starts loading at about 5 s.
class SplashScreen : public eng::Component {
public:
    static constexpr float kHoldSeconds = 4;
    static constexpr const char* kLogoSceneName = "LogoScreen";

    eng::Handle<eng::Image> screenFade;
    float fadeSpeed = 0.5f;  // alpha per second; 0 or less is instant
    std::string menuScene = "Menu";
    std::string currentSceneName;

    void Awake() override;
    void Start() override;

private:
    eng::Routine Splash();
    // Runs only from an overlay that is fully transparent when it starts; it makes it opaque,
    // then clears it.
    eng::Routine FadeOut(float speed);
    eng::Routine FadeIn(float speed);
    void LoadMenu() const;
    void SetAlpha(float alpha) const;

    eng::RoutineRef fadeOut_;
};
