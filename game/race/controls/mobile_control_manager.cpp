/*
 * Binds the on-screen buttons and stick to the car that calls UpdateControls. That call picks the
 * panel from the stored option, remembers the car, then rewires: the mobile input is emptied,
 * filled from the controls active below the manager, and applied. Driving buttons are stored as
 * pointers in the input manager, while respawn, camera and pause work through click listeners.
 */
#include "game/race/controls/mobile_control_manager.h"

#include <string>

#include "engine/core/transform.h"
#include "engine/storage/player_prefs.h"
#include "game/common/pref_keys.h"
#include "game/race/controls/player_control.h"
#include "game/race/race_ui.h"
#include "game/vehicles/camera/camera_manager.h"
#include "game/vehicles/camera/player_camera.h"
#include "game/vehicles/input/input_manager.h"
#include "game/vehicles/input/touch_joystick.h"
#include "game/vehicles/input/ui_button.h"

namespace Vrek {

eng::Handle<MobileControlManager> MobileControlManager::instance;

namespace {

constexpr std::string_view kTouch = "Touch";
constexpr std::string_view kTilt = "Tilt";

void SetActive(const eng::Handle<eng::Entity>& panel, bool active) {
    if (eng::Entity* p = panel.Get()) p->SetActive(active);
}

// Null when any link is missing: the camera manager, its camera, or the PlayerCamera component on
// it.
PlayerCamera* ScenePlayerCamera() {
    const CameraManager* cameras = CameraManager::instance.Get();
    const eng::Camera* camera = cameras != nullptr ? cameras->playerCamera.Get() : nullptr;
    return camera != nullptr ? camera->GetComponent<PlayerCamera>() : nullptr;
}

}  // namespace

void MobileControlManager::Awake() {
    instance = this;
    if (!eng::PlayerPrefs::HasKey(game::keys::kMobileControlType))
        eng::PlayerPrefs::SetString(game::keys::kMobileControlType,
                                    game::keys::kDefaultMobileControlType);
}

void MobileControlManager::UpdateControls(PlayerControl& control) {
    const std::string type = eng::PlayerPrefs::GetString(game::keys::kMobileControlType);
    // A stored value other than these two leaves both panels and the steering type as they were,
    // yet the buttons are still wired.
    if (type == kTouch) {
        SetActive(touchPanel, true);
        SetActive(tiltPanel, false);
        control.mobileSteerType = PlayerControl::MobileSteerType::TouchSteer;
    } else if (type == kTilt) {
        SetActive(touchPanel, false);
        SetActive(tiltPanel, true);
        control.mobileSteerType = PlayerControl::MobileSteerType::TiltToSteer;
    }
    // The car must be set and the panels switched before wiring: the respawn listener copies this
    // handle, and only controls active at that moment are bound.
    playerControl = &control;
    SetMobileUiButtons();
}

bool MobileControlManager::ActiveBelowManager(const eng::Entity& entity) const {
    for (const eng::Transform* t = &entity.GetTransform(); t != nullptr; t = t->Parent()) {
        // Tested before the active flag, so a hidden manager does not rule out its own buttons. An
        // entity that is not below the manager runs out of parents and gives false.
        if (&t->GetEntity() == &GetEntity()) return true;
        if (!t->GetEntity().ActiveSelf()) return false;
    }
    return false;
}

void MobileControlManager::SetMobileUiButtons() {
    InputManager* input = InputManager::instance.Get();
    if (input == nullptr) return;
    // Emptied first so that controls of a layout that is now hidden do not stay bound.
    input->mobileInput = {};
    for (UIButton* button : GetEntity().GetComponentsInChildren<UIButton>(true)) {
        if (ActiveBelowManager(button->GetEntity())) Wire(*button);
    }
    for (TouchJoystick* stick : GetEntity().GetComponentsInChildren<TouchJoystick>(true)) {
        // With several active sticks, the last one found is kept.
        if (ActiveBelowManager(stick->GetEntity())) input->mobileInput.steerJoystick = stick;
    }
    input->ApplyMobileInput();
}

// Needs a live InputManager, which SetMobileUiButtons has checked before calling.
void MobileControlManager::Wire(UIButton& button) {
    InputManager::MobileInput& mobile = InputManager::instance->mobileInput;
    // Without this, a second wiring would add a second listener and one press would act twice, so
    // pause would toggle straight back.
    button.OnClick().RemoveAllListeners();
    using Action = UIButton::ButtonAction;
    switch (button.buttonAction) {
        case Action::Accelerate:
            mobile.accelerate = &button;
            break;
        case Action::Brake:
            mobile.brake = &button;
            break;
        case Action::Handbrake:
            mobile.handBrake = &button;
            break;
        case Action::SteerLeft:
            mobile.steerLeft = &button;
            break;
        case Action::SteerRight:
            mobile.steerRight = &button;
            break;
        case Action::Nitro:
            mobile.nitro = &button;
            break;
        case Action::Respawn:
            // The listener holds a handle and resolves it on each press, so a press after the car
            // is gone does nothing.
            button.OnClick().AddListener([control = playerControl] {
                if (PlayerControl* c = control.Get()) c->Respawn();
            });
            break;
        case Action::SwitchCamera:
            // The camera is looked up here and again on each press. If there is none at wiring
            // time, the button gets no listener until the next wiring.
            if (ScenePlayerCamera() != nullptr) {
                button.OnClick().AddListener([] {
                    if (PlayerCamera* camera = ScenePlayerCamera()) camera->SwitchCameras();
                });
            }
            break;
        case Action::Pause:
            if (RaceUI::instance) {
                button.OnClick().AddListener([] {
                    if (RaceUI* hud = RaceUI::instance.Get()) hud->PauseResume();
                });
            }
            break;
    }
}

}  // namespace Vrek
