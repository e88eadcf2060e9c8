#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/toggle.h"

namespace Vrek {
class MainMenu;
}

// The time-of-day toggles of the main menu's track screen: switching one on chooses day, sunset
// or night for the quick race (not stored). Switching one off does nothing; its group switches
// another on.
class ToggleTimeOfDay : public eng::Component {
public:
    eng::Handle<eng::Toggle> dayToggle;
    eng::Handle<eng::Toggle> sunsetToggle;
    eng::Handle<eng::Toggle> nightToggle;
    eng::Handle<Vrek::MainMenu> mainMenu;

    void Start() override;

    void DayListener(bool value);
    void SunsetListener(bool value);
    void NightListener(bool value);
};
