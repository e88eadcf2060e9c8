/*
 * Steps the player through the pages after a race and then out of the scene. Start wires the
 * buttons, finds the pages and shows the race result; from there Continue reads currentPanel and
 * either moves on through ShowPanel or asks for a scene change. Outside a championship the
 * standings are skipped. The leaving flag holds the result of the last scene change asked for, and
 * while it is set Continue does nothing.
 */
#include "game/race/qel_post_race_panel.h"

#include "engine/core/log.h"
#include "game/championships/qel_championship_manager.h"
#include "game/common/replay_control.h"
#include "game/race/qel_championship_results_panel.h"
#include "game/race/qel_race_results_panel.h"
#include "game/race/qel_race_rewards_panel.h"
#include "game/race/race_manager.h"
#include "game/race/race_ui.h"
#include "game/shell/qel_scene_controller.h"

namespace Vrek {

namespace {

// An empty handle is skipped, so callers need not check whether the panel has that page.
template <class Page>
void SetShown(const eng::Handle<Page>& page, bool shown) {
    if (page) page->GetEntity().SetActive(shown);
}

// The replay of the race as it is when the button is pressed.
ReplayRecorderControl* Replay() {
    const RaceManager* race = RaceManager::instance.Get();
    return race != nullptr ? race->GetComponent<ReplayRecorderControl>() : nullptr;
}

}  // namespace

void QelPostRacePanel::Start() {
    AddButtonListeners();
    // The pages must be found before ShowPanel, which switches and fills them through these
    // handles.
    FindPanels();
    ShowPanel(kRaceResults);
    if (raceEndTimer) raceEndTimer->SetText("");
}

void QelPostRacePanel::Update() {
    if (currentPanel == kRaceResults && raceResultsPanel) raceResultsPanel->UpdateRaceResults();
}

void QelPostRacePanel::AddButtonListeners() {
    // The listener holds a handle instead of the bare pointer, so a click that comes after the
    // panel is gone finds null and does nothing.
    const eng::Handle<QelPostRacePanel> self(this);
    if (continueButton) {
        continueButton->OnClick().AddListener([self] {
            if (QelPostRacePanel* panel = self.Get()) panel->Continue();
        });
    }
    // Whether there is a replay is decided once, here; the click looks it up again, since the race
    // may have gone by then.
    if (watchReplayButton && Replay() != nullptr) {
        watchReplayButton->OnClick().AddListener([] {
            if (ReplayRecorderControl* replay = Replay()) replay->ViewReplay();
        });
    } else if (watchReplayButton) {
        // Without a replay there is nothing to watch: no button that does nothing.
        watchReplayButton->GetEntity().SetActive(false);
    }
    if (restartRaceButton && QelSceneController::Current() != nullptr) {
        restartRaceButton->OnClick().AddListener([] {
            if (QelSceneController* loader = QelSceneController::Current()) loader->ReloadScene();
        });
    }
}

void QelPostRacePanel::FindPanels() {
    raceResultsPanel = GetComponentInChildren<QelRaceResultsPanel>(true);
    championshipResultsPanel = GetComponentInChildren<QelChampionshipResultsPanel>(true);
    raceRewardsPanel = GetComponentInChildren<QelRaceRewardsPanel>(true);
}

void QelPostRacePanel::ShowPanel(std::string_view panel) {
    // Continue chooses its next step by this name, so it has to change together with the page.
    currentPanel = std::string(panel);
    const bool championship = QelChampionshipManager::Current() != nullptr;
    const auto showButton = [](const eng::Handle<eng::Button>& button, bool shown) {
        if (button) button->GetEntity().SetActive(shown);
    };
    if (panel == kRaceResults || panel == kChampionshipResults) {
        const bool standings = panel == kChampionshipResults;
        if (standings) SetShown(raceResultsPanel, false);
        SetShown(championshipResultsPanel, standings);
        SetShown(raceRewardsPanel, false);
        // A championship round is left through the exit, never restarted from here.
        showButton(restartRaceButton, !championship);
        showButton(exitButton, championship);
        // A page fills as it shows: one that has never shown was not awake when the race ended.
        if (!standings && raceResultsPanel) raceResultsPanel->UpdateRaceResults();
        if (standings && championshipResultsPanel)
            championshipResultsPanel->UpdateChampionshipResults();
    } else if (panel == kRaceRewards) {
        SetShown(raceResultsPanel, false);
        SetShown(championshipResultsPanel, false);
        SetShown(raceRewardsPanel, true);
        // The texts are written after the page has been switched on, and again each time it is
        // shown.
        if (raceRewardsPanel) raceRewardsPanel->UpdateRewardsUI();
        showButton(restartRaceButton, false);
        showButton(exitButton, false);
        showButton(watchReplayButton, false);
    }
}

void QelPostRacePanel::Continue() {
    // A second click during a scene change must not ask for another one.
    if (runtime_.leaving) return;
    QelChampionshipManager* championship = QelChampionshipManager::Current();
    if (currentPanel == kRaceResults) {
        if (championship != nullptr) {
            ShowPanel(kChampionshipResults);
            return;
        }
        ShowLastPage();
    } else if (currentPanel == kChampionshipResults) {
        if (championship != nullptr && !championship->IsFinalRound()) {
            // A refused load returns false, which leaves Continue working for another try on the
            // same page.
            runtime_.leaving = championship->LoadNextRound();
            return;
        }
        // Reached after the final round, and also if the championship has gone while its standings
        // were showing.
        ShowLastPage();
    } else if (currentPanel == kRaceRewards) {
        LoadMenuScene();
    }
}

void QelPostRacePanel::ShowLastPage() {
    const RaceUI* ui = RaceUI::instance.Get();
    // The rewards page needs both the page itself and a HUD that asks for it; without either,
    // Continue goes straight to the menu.
    if (raceRewardsPanel && ui != nullptr && ui->displayRewardsPanel) {
        ShowPanel(kRaceRewards);
    } else {
        LoadMenuScene();
    }
}

bool QelPostRacePanel::LoadMenuScene() {
    QelSceneController* loader = QelSceneController::Current();
    if (loader == nullptr) {
        eng::Log::Warning(kNoLoaderWarning);
        return false;
    }
    // The flag follows the loader's answer, so a refused exit does not lock the panel.
    runtime_.leaving = loader->ExitToMenu();
    return runtime_.leaving;
}

}  // namespace Vrek
