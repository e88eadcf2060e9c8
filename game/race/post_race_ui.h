#pragma once

#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"

namespace Vrek {

// The choice after the player's race: watch the cars still racing, or have the finish worked out
// at once; then the final results with their controls. It moves one way only:
// PromptPanel -> (WatchingRace ->) CalculatingResults -> FinishedResults.
class PostRaceUI : public eng::Component {
public:
    enum class State {
        WatchingRace = 0,
        PromptPanel = 1,
        FinishedResults = 2,
        CalculatingResults = 3
    };

    static constexpr float kCalculatingSeconds = 2;
    static constexpr float kShowingSeconds = 3;

    eng::Handle<eng::Entity> watchRacePanel;
    eng::Handle<eng::Entity> calculateResultsButtons;
    eng::Handle<eng::Entity> calculatingResultsPanel;
    eng::Handle<eng::Entity> raceResultsPanel;
    eng::Handle<eng::Entity> raceResultsButtons;
    bool calculateButtonPressed = false;
    State state = State::PromptPanel;

    void Start() override;

    void WatchRace();
    // Only the first call counts.
    void CalculateRaceResults();
    // The panels of the current state.
    void UpdatePostRaceUI();

private:
    eng::Routine CalculateResults();
};

}  // namespace Vrek
