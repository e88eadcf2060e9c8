/*
 * Puts the exit and retire questions on screen and carries out the answers. The public Show
 * methods pick a wording and pass it through a Create method to the shared Show helper, while the
 * answers go to the championship, the scene controller, the HUD or the player's Statistics. The
 * class keeps no flag for an open question: Update reads the panels' own active state every frame.
 */
#include "game/race/qel_prompt_panel.h"

#include "engine/core/log.h"
#include "game/championships/teams_championship_manager.h"
#include "game/common/car_control.h"
#include "game/race/race_manager.h"
#include "game/race/race_types.h"
#include "game/race/race_ui.h"
#include "game/race/statistics.h"
#include "game/shell/qel_scene_controller.h"

namespace Vrek {

namespace {

bool InSingleDriverChampionship() {
    return ChampionshipOpponents::Current().has_value();
}

// Sets the text before activating the panel, so the question does not come up with an earlier
// wording; an empty handle is skipped.
void Show(const eng::Handle<eng::Text>& text, const eng::Handle<eng::Entity>& panel,
          std::string_view prompt) {
    if (text) text->SetText(prompt);
    if (panel) panel->SetActive(true);
}

void Hide(const eng::Handle<eng::Entity>& panel) {
    if (panel) panel->SetActive(false);
}

bool Shown(const eng::Handle<eng::Entity>& panel) {
    return panel && panel->ActiveSelf();
}

}  // namespace

void QelPromptPanel::Update() {
    const RaceManager* race = RaceManager::instance.Get();
    if (race == nullptr || race->_raceState == RaceState::Paused) return;
    // ClosePromptPanel serves both prompts here because CloseRetirePromptPanel would also mark the
    // player retired, though he only resumed the race.
    if (Shown(promptPanel) || Shown(retirePromptPanel)) ClosePromptPanel();
}

void QelPromptPanel::ShowPromptPanel() {
    CreatePromptPanel(InSingleDriverChampionship()
                          ? "Are you sure you want to exit the Championship?\nAll current "
                            "progress will be lost!"
                          : "Are you sure you want to Exit from the race?");
}

void QelPromptPanel::CreatePromptPanel(std::string_view prompt) {
    Show(promptText, promptPanel, prompt);
}

void QelPromptPanel::AcceptPrompt() {
    // The teams championship's entity is destroyed first, whichever of the two ways out is taken
    // below.
    if (TeamsChampionshipManager* championship = TeamsChampionshipManager::Current())
        eng::Destroy(championship->GetEntity());
    if (QelSceneController* loader = QelSceneController::Current()) {
        loader->ExitToMenu();
    } else if (RaceUI* ui = RaceUI::instance.Get()) {
        // A race started on its own has no loader: the HUD leaves directly.
        ui->Exit();
    }
    ClosePromptPanel();
}

void QelPromptPanel::ClosePromptPanel() {
    Hide(promptPanel);
    eng::Log::Info("poop");
    Hide(retirePromptPanel);
}

void QelPromptPanel::ShowRetirePromptPanel() {
    CreateRetirePromptPanel(InSingleDriverChampionship()
                                ? "Are you sure you want to retire from the race?"
                                : "Are you sure you want to Retire from the race?");
}

void QelPromptPanel::CreateRetirePromptPanel(std::string_view prompt) {
    Show(retirePromptText, retirePromptPanel, prompt);
}

void QelPromptPanel::AcceptRetirePrompt() {
    // Marks the player retired before the HUD acts, so the flag is already set when
    // RetireFromRaceUI runs; CountRaceWin gives no win to a retired player.
    CloseRetirePromptPanel();
    if (RaceUI* ui = RaceUI::instance.Get()) ui->RetireFromRaceUI();
}

void QelPromptPanel::CloseRetirePromptPanel() {
    Hide(retirePromptPanel);
    const eng::Entity* player = eng::Entity::FindWithTag(kPlayerTag);
    if (Statistics* stats = player != nullptr ? player->GetComponent<Statistics>() : nullptr)
        stats->retired = true;
}

void QelPromptPanel::DeclineRetirePrompt() {
    Hide(retirePromptPanel);
}

}  // namespace Vrek
