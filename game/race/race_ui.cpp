/*
 * Switches the HUD's panels and fills the texts that do not need refreshing each frame. The panel
 * choice is a pure mapping from the race state to a set of flags, which UpdateUIPanels then
 * applies, adjusted for championships and retirement. Start blanks the texts and sets up the
 * panels once; after that, Update looks for the player's car and, when it has one, hands each
 * frame to the text and vehicle updates. The button handlers keep little state of their own and
 * mostly pass the request on to the race manager.
 */
#include "game/race/race_ui.h"

#include <fmt/format.h>

#include <string>

#include "engine/core/log.h"
#include "engine/math/format.h"
#include "engine/storage/player_prefs.h"
#include "game/championships/qel_championship_manager.h"
#include "game/championships/teams_championship_manager.h"
#include "game/common/pref_keys.h"
#include "game/common/setup_hooks.h"
#include "game/race/race_entry.h"
#include "game/race/race_manager.h"
#include "game/race/rank_manager.h"
#include "game/race/statistics.h"

namespace Vrek {

// Filled in Awake, so code that runs earlier must expect it to be empty.
eng::Handle<RaceUI> RaceUI::instance;

namespace {

// An empty reference is skipped here, which lets callers pass widgets the scene may lack without
// testing them first.
void SetText(const RaceUI::TextRef& text, std::string_view value) {
    if (text) text->SetText(value);
}

void SetActive(const RaceUI::PanelRef& panel, bool active) {
    if (panel) panel->SetActive(active);
}

const char* StateName(RaceState state) {
    switch (state) {
        case RaceState::StartingGrid:
            return "StartingGrid";
        case RaceState::Racing:
            return "Racing";
        case RaceState::Paused:
            return "Paused";
        case RaceState::UnPausing:
            return "UnPausing";
        case RaceState::Complete:
            return "Complete";
        case RaceState::KnockedOut:
            return "KnockedOut";
        case RaceState::Replay:
            return "Replay";
        case RaceState::RedLights:
            return "RedLights";
    }
    // Reached only for a value outside the enumerators, since the switch covers each of them and
    // has no default.
    return "Unknown";
}

// Which panels each race state shows.
struct PanelSet {
    // The flags default to false, so a state names only what it shows and hides the rest. Paused,
    // for example, sets pause alone, which also takes the race panel and the driving controls off
    // screen.
    bool grid = false;
    bool race = false;
    bool pause = false;
    bool fail = false;
    bool complete = false;
    bool replay = false;
    bool controls = false;
};

PanelSet PanelsFor(RaceState state) {
    switch (state) {
        case RaceState::StartingGrid:
            return {.grid = true};
        // UnPausing and RedLights share Racing's layout, so the controls are already back while a
        // resumed race is still in UnPausing.
        case RaceState::Racing:
        case RaceState::UnPausing:
        case RaceState::RedLights:
            return {.race = true, .controls = true};
        case RaceState::Paused:
            return {.pause = true};
        case RaceState::Complete:
            return {.complete = true};
        case RaceState::KnockedOut:
            return {.fail = true};
        case RaceState::Replay:
            return {.replay = true};
    }
    return {};
}

constexpr eng::Color kEnabledText{1, 1, 1, 1};
constexpr eng::Color kDisabledText{0.5f, 0.5f, 0.5f, 1};

}  // namespace

void RaceUI::Awake() {
    instance = this;
    // The hook looks the HUD up when it is called instead of capturing this, so a call made while
    // there is no HUD does nothing.
    game::SetupHooks::SetExitCarSetups([] {
        if (RaceUI* ui = RaceUI::instance.Get()) ui->ExitCarSetups();
    });
    // The single-driver championship's tables bind their rows once, pages not shown yet included.
    for (const PanelRef* panel : {&championshipResultsPanel, &championshipGridPanel}) {
        if (!*panel) continue;
        for (RaceEntry* table : (*panel)->GetComponentsInChildren<RaceEntry>(true))
            table->Setup();
    }
}

void RaceUI::Start() {
    if (fadeOnStart && screenFade) StartRoutine(ScreenFadeOut(fadeSpeed));
    ClearTexts();
    ConfigureByRaceType();
    SetActive(setupsPanel, false);
    UpdateUIPanels();
    if (winningTeamLogo) winningTeamLogo->SetEnabled(false);
    SetText(winningTeamName, "RACE IN PROGRESS...");
    ShowStandingsByOption();
}

void RaceUI::ClearTexts() {
    for (const RacerInfoUI& row : startingGrid) {
        SetText(row.position, "");
        SetText(row.name, "");
        SetText(row.vehicleName, "");
    }
    // Standings positions are fixed numbers, not blanks: row 0 reads "1", row 1 reads "2". Only
    // the position cell is written here.
    for (size_t i = 0; i < racingUI.inRaceStandings.size(); ++i)
        SetText(racingUI.inRaceStandings[i].position, std::to_string(i + 1));
    for (const RacerInfoUI& row : raceResults) {
        for (const TextRef* cell : {&row.position, &row.name, &row.vehicleName, &row.bestLapTime,
                                    &row.totalTime, &row.team, &row.progress})
            SetText(*cell, "");
    }
    SetText(racingUI.raceInfo, "");
    SetText(racingUI.countdown, "");
    SetText(racingUI.finishedText, "");
    SetText(rewardTexts.rewardCurrency, "");
    SetText(rewardTexts.rewardVehicle, "");
    SetText(rewardTexts.rewardTrack, "");
}

void RaceUI::ConfigureByRaceType() {
    const RaceManager* race = RaceManager::instance.Get();
    if (race == nullptr) return;
    // Drift and normal results exclude each other, so both panels are set from the same flag. The
    // three point targets are written only for a drift race.
    const bool drift = race->_raceType == RaceType::Drift;
    SetActive(driftUI.driftPanel, drift);
    SetActive(driftResultsPanel, drift);
    SetActive(raceResultsPanel, !drift);
    if (!drift) return;
    SetText(driftUI.goldPoints, eng::FormatGrouped(race->goldDriftPoints));
    SetText(driftUI.silverPoints, eng::FormatGrouped(race->silverDriftPoints));
    SetText(driftUI.bronzePoints, eng::FormatGrouped(race->bronzeDriftPoints));
}

void RaceUI::ShowStandingsByOption() {
    // A preference that was never saved counts as shown; only a stored 0 hides the standings.
    const bool shown = !eng::PlayerPrefs::HasKey(game::keys::kInRaceStandings) ||
                       eng::PlayerPrefs::GetInt(game::keys::kInRaceStandings) != 0;
    SetActive(inRaceStandingsPanel, shown);
}

void RaceUI::Update() {
    // Until a car with the player tag and a Statistics component turns up, each frame only repeats
    // the search. The displays start on the frame after it is found, so the updates below can rely
    // on player being set.
    if (!player) {
        FindPlayer();
        return;
    }
    UpdateRaceTypeTexts();
    UpdateRaceStateTexts();
    UpdateVehicleDisplay();
}

void RaceUI::FindPlayer() {
    if (eng::Entity* car = eng::Entity::FindWithTag(kPlayerTag)) {
        player = car->GetComponent<Statistics>();
        playerAudio_ = car->GetComponent<VehicleAudioControl>();
    }
}

// Reads the race's current state, so it has to be called after that state has changed. Without a
// race manager the panels keep whatever visibility they had.
void RaceUI::UpdateUIPanels() {
    const RaceManager* race = RaceManager::instance.Get();
    if (race == nullptr) return;
    const RaceState state = race->_raceState;
    eng::Log::Info(fmt::format("RACE STATE: {}", StateName(state)));
    const PanelSet panels = PanelsFor(state);
    SetActive(championshipGridPanel, panels.grid);
    SetActive(racePanel, panels.race);
    // The single pause flag drives two panels, and a running championship decides which of them
    // opens. Both are set each time, so the other one is closed.
    const bool championship = QelChampionshipManager::Current() != nullptr;
    SetActive(pausePanel, panels.pause && !championship);
    SetActive(championshipPausePanel, panels.pause && championship);
    SetActive(failRacePanel, panels.fail);
    SetActive(raceCompletePanel, panels.complete);
    SetActive(replayPanel, panels.replay);
    // Once the player has retired the driving controls stay hidden, whatever the state.
    SetActive(controlUIPanel, panels.controls && !playerRetired);
    // Leaving the pause also closes the prompt about restarts, which would otherwise stay open
    // over the race. The button states below matter only while paused.
    if (state != RaceState::Paused) {
        SetActive(noRestartsPromptPanel, false);
        return;
    }
    // Retiring makes sense only once the race has started.
    if (retireButton) retireButton->SetInteractable(race->raceStarted);
    if (retireButtonText)
        retireButtonText->SetColor(race->raceStarted ? kEnabledText : kDisabledText);
    // Restarts are not offered inside a teams championship.
    if (restartButtonText)
        restartButtonText->SetColor(TeamsChampionshipManager::instance ? kDisabledText
                                                                       : kEnabledText);
}

// Switches on the parent of each position text, for as many rows as there are racers. With 6 rows
// and 4 racers, rows 0 to 3 are activated and rows 4 and 5 are left as they are; nothing is ever
// hidden here. A race with fewer than two racers changes nothing.
void RaceUI::RefreshInRaceStandings() {
    const RankManager* ranks = RankManager::instance.Get();
    if (ranks == nullptr || ranks->totalRacers < 2) return;
    const auto& rows = racingUI.inRaceStandings;
    for (size_t i = 0; i < rows.size() && static_cast<int>(i) < ranks->totalRacers; ++i) {
        if (!rows[i].position) continue;
        if (eng::Transform* parent = rows[i].position->GetTransform().Parent())
            parent->GetEntity().SetActive(true);
    }
}

void RaceUI::DisableRacePanelChildren() {
    if (!racingUI.finishedText || !racePanel) return;
    const eng::Entity* keep = &racingUI.finishedText->GetEntity();
    for (eng::RectTransform* element : racePanel->GetComponentsInChildren<eng::RectTransform>()) {
        eng::Entity& entity = element->GetEntity();
        // The panel's own entity is spared along with the finish text, because the text is shown
        // inside that panel.
        if (&entity != racePanel.Get() && &entity != keep) entity.SetActive(false);
    }
}

void RaceUI::SetCountDownText(std::string_view value) {
    SetText(racingUI.countdown, value);
}

void RaceUI::SetFinishedText(std::string_view word) {
    SetText(racingUI.finishedText, word);
}

void RaceUI::SetFailRace(std::string_view title, std::string_view reason) {
    SetText(failTitle, title);
    SetText(failReason, reason);
}

// Flips the light on each call, so two calls restore it and any blinking depends on how often the
// caller runs this.
void RaceUI::EngineLightOnOff() {
    if (racingUI.engineLightImage)
        racingUI.engineLightImage->SetEnabled(!racingUI.engineLightImage->IsEnabled());
}

void RaceUI::SetRewardText(std::string_view, std::string_view, std::string_view) {}

void RaceUI::StartCountDown(float time) {
    // Only the grid waits for this press; the countdown itself refuses to run twice.
    RaceManager* race = RaceManager::instance.Get();
    if (race == nullptr || race->_raceState != RaceState::StartingGrid) return;
    StartRoutine(race->Countdown(time));
}

void RaceUI::PauseResume() {
    // Pausing and resuming are the same request; the HUD holds no paused flag and leaves the
    // choice to the race.
    if (RaceManager* race = RaceManager::instance.Get()) race->PauseRace();
}

void RaceUI::RetireFromRaceUI() {
    // Set first, so the panels the retirement switches to already leave the controls hidden.
    playerRetired = true;
    if (RaceManager* race = RaceManager::instance.Get()) race->RetireFromRace();
    // Hides the controls directly as well, which covers the case where there is no race manager to
    // change the state.
    SetActive(controlUIPanel, false);
}

void RaceUI::CarSetups() {
    SetActive(setupsPanel, true);
}

void RaceUI::ExitCarSetups() {
    SetActive(setupsPanel, false);
}

void RaceUI::ShowStartingGrid() {
    const RankManager* ranks = RankManager::instance.Get();
    if (ranks == nullptr) return;
    // Stops at the shorter of the two lists: with 8 rows and 5 ranked racers, rows 0 to 4 are
    // filled and rows 5 to 7 keep their earlier text.
    for (size_t i = 0; i < startingGrid.size() && i < ranks->racerRanks.size(); ++i) {
        const eng::Entity* car = ranks->racerRanks[i].racer.Get();
        const Statistics* stats = car != nullptr ? car->GetComponent<Statistics>() : nullptr;
        // The first entry without a car or statistics ends the fill, so later rows are not written
        // even if their cars exist.
        if (stats == nullptr) break;
        // The number shown is the car's own rank, not its index in the list.
        SetText(startingGrid[i].position, std::to_string(stats->rank));
        SetText(startingGrid[i].name, stats->racerDetails.racerName);
        SetText(startingGrid[i].vehicleName, stats->racerDetails.vehicleName);
    }
}

}  // namespace Vrek
