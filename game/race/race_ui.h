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
};

}  // namespace Vrek
