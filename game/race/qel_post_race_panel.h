#pragma once

#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/copy_policy.h"
#include "engine/core/entity.h"
#include "engine/core/handle.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace Vrek {

class QelChampionshipResultsPanel;
class QelRaceResultsPanel;
class QelRaceRewardsPanel;

// The pages after a race, stepped through with one Continue: the race result, then in a
// single-driver championship its standings, then (when the HUD asks for it) the rewards page;
// Continue on the last leads to the next round or back to the menu. It also wires the
// watch-replay and restart controls.
class QelPostRacePanel : public eng::Component {
public:
    static constexpr std::string_view kRaceResults = "RaceResults";
    static constexpr std::string_view kChampionshipResults = "ChampionshipResults";
    static constexpr std::string_view kRaceRewards = "RaceRewards";
    static constexpr std::string_view kNoLoaderWarning =
        "The scene could not be loaded because a SceneController was not found in the scene.";

    // Found among the panel's children before the first frame.
    eng::Handle<QelRaceResultsPanel> raceResultsPanel;
    eng::Handle<QelChampionshipResultsPanel> championshipResultsPanel;
    eng::Handle<QelRaceRewardsPanel> raceRewardsPanel;
    eng::Handle<eng::Text> raceEndTimer;
    // The page shown.
    std::string currentPanel;
    // Set up with the scene only.
    eng::Handle<eng::Entity> SimulateResultsPanel;
    eng::Handle<eng::Entity> WatchRacePanel;
    eng::Handle<eng::Entity> TeamsResultsPanel;
    eng::Handle<eng::Button> continueButton;
    eng::Handle<eng::Button> watchReplayButton;
    eng::Handle<eng::Button> restartRaceButton;
    // Its action is set with the scene; the panel shows or hides it.
    eng::Handle<eng::Button> exitButton;

    void Start() override;
    // The race result fills while it shows, as the cars still racing come home.
    void Update() override;

    void ShowPanel(std::string_view panel);
    // The next page, or the next round or the menu; ignored once a scene change has begun.
    void Continue();
    // Leaves for the menu through the scene loader; false (and a warning) without one.
    bool LoadMenuScene();
    bool Leaving() const { return runtime_.leaving; }

private:
    struct Runtime {
        bool leaving = false;
    };

    void AddButtonListeners();
    void FindPanels();
    // The last page of a race: the rewards page when the HUD asks for it, else the menu.
    void ShowLastPage();

    eng::NotCopied<Runtime> runtime_;
};

}  // namespace Vrek
