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
}

void StartLightControl::StartLightsGreen() {
    lamps = Lamps::Green;
}

void StartLightControl::StartLightsRed() {
    lamps = Lamps::Red;
}

}  // namespace Vrek
