#include "game/race/controls/qel_mobile_control_toggle.h"

#include "engine/input/virtual_input.h"
#include "engine/storage/player_prefs.h"
#include "game/common/pref_keys.h"

namespace Vrek {

namespace {

void SetActive(const eng::Handle<eng::Entity>& object, bool active) {
    if (eng::Entity* e = object.Get()) e->SetActive(active);
}

}  // namespace

void QelMobileControlToggle::Start() {
    const bool tilt = eng::PlayerPrefs::GetString(game::keys::kTiltSteer) == "True";
    // The rig lives for the whole run, so a race without tilt switches it off again.
    eng::VirtualInput::SetRigActive(eng::VirtualInput::kTiltRig, tilt);
    SetActive(tiltBrake, tilt);
    SetActive(touchBrake, !tilt);
    SetActive(touchJoystick, !tilt);
}

}  // namespace Vrek
