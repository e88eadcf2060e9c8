/*
 * Checks each frame whether touch is in use, so a first touch in a desktop window brings the
 * controls up while the scene runs.
 */
#include "game/race/controls/touch_screen_only.h"

#include "engine/input/input.h"
#include "engine/platform/application.h"

namespace game {

bool TouchScreenOnly::DrivenByTouch() {
    const eng::RuntimePlatform platform = eng::Application::Platform();
    return platform == eng::RuntimePlatform::Android || platform == eng::RuntimePlatform::IOS ||
           eng::Input::TouchscreenUsed();
}

void TouchScreenOnly::OnEnable() {
    Apply();
}

void TouchScreenOnly::Update() {
    Apply();
}

void TouchScreenOnly::Apply() const {
    eng::Entity* shown = controls.Get();
    const bool wanted = DrivenByTouch();
    // Switches only on a difference, so SetActive is not called every frame.
    if (shown != nullptr && shown->ActiveSelf() != wanted) shown->SetActive(wanted);
}

}  // namespace game
