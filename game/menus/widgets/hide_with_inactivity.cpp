/*
 * Shows the panel at Start and at each press, and hides it once the real time since then exceeds
 * the limit.
 */
#include "game/menus/widgets/hide_with_inactivity.h"

#include "engine/core/time.h"
#include "engine/input/input.h"

void HideWithInactivity::Start() {
    if (panelToHide) panelToHide->SetActive(true);
    lastInterval = eng::Time::RealtimeSinceStartup();
}

void HideWithInactivity::Update() {
    const float now = eng::Time::RealtimeSinceStartup();
    if (eng::Input::PrimaryPointerDown()) {
        currCountdownValue = timeUntilHidden;
        if (panelToHide) panelToHide->SetActive(true);
        lastInterval = now;
        return;
    }
    currCountdownValue = now - lastInterval;
    // Strictly greater: with a limit of 5, exactly 5 seconds still shows it.
    if (currCountdownValue > timeUntilHidden && panelToHide) panelToHide->SetActive(false);
}
