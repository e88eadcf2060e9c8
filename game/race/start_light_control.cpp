/*
 * Switches the start lights by changing the emission of their shared material. Start shows red,
 * and the other changes come from callers. The lamps field records the last switch even when no
 * material is set.
 */
#include "game/race/start_light_control.h"

namespace Vrek {

eng::Handle<StartLightControl> StartLightControl::instance;

void StartLightControl::Awake() {
    instance = this;
}

void StartLightControl::Start() {
    StartLightsRed();
}

void StartLightControl::StartLightsOff() {
    lamps = Lamps::Off;
    if (startLightMaterial) startLightMaterial->DisableKeyword(kEmissionKeyword);
}

void StartLightControl::StartLightsGreen() {
    lamps = Lamps::Green;
    Light(grnEmissiveTexture, {0, 1, 0, 1});
}

void StartLightControl::StartLightsRed() {
    lamps = Lamps::Red;
    Light(redEmissiveTexture, {1, 0, 0, 1});
}

void StartLightControl::Light(const eng::Handle<eng::Texture>& map, eng::Color colour) {
    if (!startLightMaterial) return;
    // Needed on each switch, because StartLightsOff disables the keyword and leaves texture and
    // colour in place.
    startLightMaterial->EnableKeyword(kEmissionKeyword);
    startLightMaterial->SetTexture(kEmissionMap, map);
    startLightMaterial->SetColor(kEmissionColor, colour);
}

}  // namespace Vrek
