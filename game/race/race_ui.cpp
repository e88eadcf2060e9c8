#include "game/race/race_ui.h"

namespace Vrek {

eng::Handle<RaceUI> RaceUI::instance;

void RaceUI::Awake() {
    instance = this;
}

// The panels, standings and message lines are drawn by the HUD, which fills these in.
void RaceUI::UpdateUIPanels() {}
void RaceUI::RefreshInRaceStandings() {}
void RaceUI::RaceInfo(std::string_view, float, eng::Color) {}
void RaceUI::ShowRaceInfo(std::string_view, float, eng::Color) {}
void RaceUI::SetFailRace(std::string_view, std::string_view) {}
void RaceUI::SetFinishedText(std::string_view) {}
void RaceUI::SetCountDownText(std::string_view) {}
void RaceUI::DisableRacePanelChildren() {}
void RaceUI::SetRewardText(std::string_view, std::string_view, std::string_view) {}

}  // namespace Vrek
