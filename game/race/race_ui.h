#pragma once

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/color.h"

namespace Vrek {

// The race HUD as the race control sees it. The HUD's panels, standings and messages come with
// the HUD itself; these are the operations the race calls on it.
class RaceUI : public eng::Component {
public:
    static eng::Handle<RaceUI> instance;

    void Awake() override;

    void UpdateUIPanels();
    void RefreshInRaceStandings();
    // A message line shown for `seconds` in `colour`.
    void RaceInfo(std::string_view text, float seconds, eng::Color colour);
    // The same, queued behind the message showing.
    void ShowRaceInfo(std::string_view text, float seconds, eng::Color colour);
    // The title and reason of the knocked-out panel.
    void SetFailRace(std::string_view title, std::string_view reason);
    void SetFinishedText(std::string_view word);
    void SetCountDownText(std::string_view value);
    // Leaves the finished text alone on the race panel.
    void DisableRacePanelChildren();
    // Race rewards are not shown on the HUD.
    void SetRewardText(std::string_view currency, std::string_view vehicleUnlock,
                       std::string_view trackUnlock);
};

}  // namespace Vrek
