/*
 * Connects three toggles to one listener each, and a listener passes its choice to the main menu
 * only when its toggle reports true. Start makes the connections, so the toggles must be set
 * before it runs.
 */
#include "game/menus/widgets/toggle_time_of_day.h"

#include "game/menus/main_menu.h"

void ToggleTimeOfDay::Start() {
    const eng::Handle<ToggleTimeOfDay> self(this);
    const auto connect = [&self](const eng::Handle<eng::Toggle>& toggle,
                                 void (ToggleTimeOfDay::*listener)(bool)) {
        if (!toggle) return;
        // The listener holds a handle instead of a bare pointer, so a toggle that outlives this
        // widget finds null and does nothing.
        toggle->OnValueChanged().AddListener([self, listener](bool value) {
            if (ToggleTimeOfDay* widget = self.Get()) (widget->*listener)(value);
        });
    };
    connect(dayToggle, &ToggleTimeOfDay::DayListener);
    connect(sunsetToggle, &ToggleTimeOfDay::SunsetListener);
    connect(nightToggle, &ToggleTimeOfDay::NightListener);
}

void ToggleTimeOfDay::DayListener(bool value) {
    if (value && mainMenu) mainMenu->SelectTrackDay(true);
}

void ToggleTimeOfDay::SunsetListener(bool value) {
    if (value && mainMenu) mainMenu->SelectTrackSunset(true);
}

void ToggleTimeOfDay::NightListener(bool value) {
    if (value && mainMenu) mainMenu->SelectTrackNight(true);
}
