/*
 * Turns a press on a 3-D switch into a sound setting: the object hit is matched by name, the sound
 * manager flips the setting, and the switch and its lamp are redrawn from the manager's flag.
 * Start draws both switches from the same flags, so no state is kept here.
 */
#include "game/menus/widgets/model_button_press.h"

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/render/mesh_renderer.h"
#include "game/menus/menu_pointer.h"
#include "game/vehicles/audio/sound_manager.h"

namespace {

constexpr eng::Vec3 kSwitchOn{1, 1, 0.88f};
constexpr eng::Vec3 kSwitchOff{1, 1, 1};

}  // namespace

void ModelButtonPress::Start() {
    const Vrek::SoundManager* sound = Vrek::SoundManager::instance.Get();
    if (sound == nullptr) return;
    ShowSwitch(buttonMusic, musicLight, sound->musicOn);
    ShowSwitch(buttonSFX, sfxLight, sound->sfxOn);
}

void ModelButtonPress::Update() {
    if (!eng::Input::PrimaryPointerDown()) return;
    const eng::Entity* hit = Vrek::menu_pointer::EntityUnderPointer();
    if (hit == nullptr) return;
    // The name compared is the hit object's own; its parents are not searched.
    const std::string name = hit->Name();
    eng::Log::Info("BUTTON NAME: " + name);
    Vrek::SoundManager* sound = Vrek::SoundManager::instance.Get();
    if (sound == nullptr) return;
    if (name == kMusicSwitch) {
        sound->TurnMusicOnOff();
        // The flag is read after the toggle, so the switch shows the new state.
        ShowSwitch(buttonMusic, musicLight, sound->musicOn);
    } else if (name == kSfxSwitch) {
        sound->TurnSFXOnOff();
        ShowSwitch(buttonSFX, sfxLight, sound->sfxOn);
    }
}

void ModelButtonPress::ShowSwitch(const eng::Handle<eng::Entity>& button,
                                  const eng::Handle<eng::Entity>& lamp, bool on) const {
    // On shortens the switch to 0.88 along its local z; off restores full size.
    if (button) button->GetTransform().SetLocalScale(on ? kSwitchOn : kSwitchOff);
    if (!lamp) return;
    if (auto* renderer = lamp->GetComponent<eng::MeshRenderer>())
        renderer->SetSharedMaterial(on ? lightOnMaterial : lightOffMaterial);
}
