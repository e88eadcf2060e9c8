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

}  // namespace Vrek
