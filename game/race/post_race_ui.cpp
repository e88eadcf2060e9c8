/*
 * Switches the post-race panels according to one state value. Each change sets the state first and
 * then calls UpdatePostRaceUI, which turns it into a full set of panel flags, so panels of the
 * previous state go away without being named. The calculation runs as a routine that suspends
 * during its timed waits instead of blocking the frame.
 */
#include "game/race/post_race_ui.h"

#include "game/race/race_manager.h"
#include "game/vehicles/camera/camera_manager.h"

namespace Vrek {

namespace {

struct Panels {
    bool results = false;
    bool resultsButtons = false;
    bool watch = false;
    bool calculateButtons = false;
    bool calculating = false;
};

// Flags left out of an initialiser stay false, so each state names only what it shows.
Panels PanelsFor(PostRaceUI::State state) {
    switch (state) {
        case PostRaceUI::State::WatchingRace:
            return {.watch = true};
        case PostRaceUI::State::PromptPanel:
            return {.results = true, .calculateButtons = true};
        case PostRaceUI::State::FinishedResults:
            return {.results = true, .resultsButtons = true};
        case PostRaceUI::State::CalculatingResults:
            return {.calculating = true};
    }
    return {};
}

void SetActive(const eng::Handle<eng::Entity>& panel, bool active) {
    if (panel) panel->SetActive(active);
}

}  // namespace

void PostRaceUI::Start() {
    state = State::PromptPanel;
    UpdatePostRaceUI();
}

void PostRaceUI::UpdatePostRaceUI() {
    const Panels panels = PanelsFor(state);
    SetActive(raceResultsPanel, panels.results);
    SetActive(raceResultsButtons, panels.resultsButtons);
    SetActive(watchRacePanel, panels.watch);
    SetActive(calculateResultsButtons, panels.calculateButtons);
    SetActive(calculatingResultsPanel, panels.calculating);
}

void PostRaceUI::WatchRace() {
    if (RaceManager* race = RaceManager::instance.Get()) race->watchingRace = true;
    state = State::WatchingRace;
    if (CameraManager* cameras = CameraManager::instance.Get()) cameras->ActivateCinematicCamera();
    UpdatePostRaceUI();
}

void PostRaceUI::CalculateRaceResults() {
    // A second call would start another routine and simulate the positions again; nothing in this
    // class clears the flag.
    if (calculateButtonPressed) return;
    calculateButtonPressed = true;
    StartRoutine(CalculateResults());
}

eng::Routine PostRaceUI::CalculateResults() {
    state = State::CalculatingResults;
    UpdatePostRaceUI();
    co_await eng::WaitForSeconds{kCalculatingSeconds};
    if (RaceManager* race = RaceManager::instance.Get()) race->SimulateFinishingPositions();
    UpdatePostRaceUI();
    co_await eng::WaitForSeconds{kShowingSeconds};
    // Reached 2 + 3 = 5 seconds after the routine began, once the finishing positions have been
    // simulated.
    state = State::FinishedResults;
    UpdatePostRaceUI();
}

}  // namespace Vrek
