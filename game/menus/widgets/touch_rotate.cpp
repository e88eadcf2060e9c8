/*
 * Turns a press on the dial into a drag that sets the music volume. Update notes the pointer's
 * bearing at the press, and Drag later derives the roll from how far that bearing has moved. The
 * roll gives the volume, which is stored before the sound manager is told of the change.
 */
#include "game/menus/widgets/touch_rotate.h"

#include <algorithm>
#include <cmath>

#include <fmt/core.h>

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/math/mathf.h"
#include "engine/render/camera.h"
#include "engine/storage/player_prefs.h"
#include "game/common/pref_keys.h"
#include "game/menus/menu_pointer.h"
#include "game/vehicles/audio/sound_manager.h"

void TouchRotate::Start() {
    if (!eng::PlayerPrefs::HasKey(game::keys::kMusicVolume)) return;
    volumeAmount = std::clamp(eng::PlayerPrefs::GetFloat(game::keys::kMusicVolume), 0.0f, 1.0f);
    // The clamp above keeps the roll within the travel: a stored 0.5 gives 310 - 240 * 0.5 = 190.
    SetRoll(RollFor(volumeAmount));
}

void TouchRotate::Update() {
    if (eng::Input::PrimaryPointerDown() && PressedOnDial()) {
        runtime_.dragging = true;
        // Bearing plus roll stays constant during a drag, so the dial doesn't jump to the pointer:
        // pressed at bearing 30 with roll 190 the sum is 220, and at bearing 50 the roll becomes
        // 170.
        baseAngle = PointerBearing() + Roll();
        return;
    }
    if (!runtime_.dragging) return;
    if (!Vrek::menu_pointer::Held()) {
        runtime_.dragging = false;
        return;
    }
    Drag();
}

bool TouchRotate::PressedOnDial() const {
    return Vrek::menu_pointer::IsBelow(Vrek::menu_pointer::EntityUnderPointer(), GetEntity());
}

float TouchRotate::PointerBearing() const {
    const eng::Camera* camera = eng::Camera::Main();
    if (camera == nullptr) return 0;
    const eng::Vec3 centre = camera->WorldToScreenPoint(GetTransform().Position());
    const eng::Vec2 pointer = eng::Input::PrimaryPointerPosition();
    return std::atan2(pointer.x - centre.x, pointer.y - centre.y) * eng::Mathf::Rad2Deg;
}

float TouchRotate::Roll() const {
    return GetTransform().EulerAngles().z;
}

void TouchRotate::SetRoll(float roll) {
    GetTransform().SetEulerAngles({0, 0, roll});
}

// A positive roll turns the dial anticlockwise as the camera sees it, against the bearing.
void TouchRotate::Drag() {
    const float roll = eng::Mathf::Repeat(baseAngle - PointerBearing(), 360);
    if (roll < kLoudRoll || roll > kSilentRoll) return;  // past an end of the travel
    // A pointer held still would otherwise store the volume and log it every frame.
    if (std::fabs(eng::Mathf::DeltaAngle(Roll(), roll)) < 1e-3f) return;
    SetRoll(roll);
    volumeAmount = VolumeFor(roll);
    eng::PlayerPrefs::SetFloat(game::keys::kMusicVolume, volumeAmount);
    if (Vrek::SoundManager* sound = Vrek::SoundManager::instance.Get()) sound->SetMusicVolume();
    eng::Log::Info(fmt::format("VOLUME IS: {}", volumeAmount));
}
