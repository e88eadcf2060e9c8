/*
 * Fills the results table and carries out the buttons that restart, leave, continue or replay a
 * race. Rows come from the rank manager's sorted list, or from a sorted copy of the drivers when
 * the results were simulated. Restart, Exit and ChampionshipContinue share leavingScene_: once it
 * is set they return at once, so a second press during a fade starts no second load. The flag is
 * set, and championship data dropped or changed, only after the target scene has been accepted.
 */
#include <algorithm>
#include <array>
#include <utility>

#include <fmt/core.h>

#include "engine/audio/audio_listener.h"
#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "game/championships/qel_championship_manager.h"
#include "game/championships/quick_race_manager.h"
#include "game/championships/teams_championship_manager.h"
#include "game/common/replay_control.h"
#include "game/race/race_manager.h"
#include "game/race/race_ui.h"
#include "game/race/rank_manager.h"
#include "game/race/statistics.h"
#include "game/shell/qel_scene_controller.h"
#include "game/shell/shell_hooks.h"
#include "game/vehicles/audio/sound_manager.h"

namespace Vrek {

namespace {

constexpr std::string_view kHubScene = "ChampionshipScreen25";
constexpr std::string_view kNoBestLap = "--:--:--";

// The size is part of the type: an entry beyond 32 does not compile, while a missing one leaves an
// empty pair that matches an empty code and gives an empty name.
constexpr std::array<std::pair<std::string_view, std::string_view>, 32> kTeamNames{{
    {"BB", "Bumper Bashers"}, {"P2", "Mustangs"},
    {"TI", "Bone Crushers"},  {"NS", "Bombers"},
    {"DV", "Dev Team"},       {"MM", "Metal Mayhem"},
    {"DO", "Dominators"},     {"MD", "Military"},
    {"GB", "Lions"},          {"SM", "Smash Masters"},
    {"US", "Patriots"},       {"RT", "Rumble & Tumble"},
    {"ST", "Stealth"},        {"RR", "Reckless Racing"},
    {"CC", "Carnage Crew"},   {"QL", "Cavalry"},
    {"A", "All Stars"},       {"B", "Hawkeyes"},
    {"C", "Glen Eagles"},     {"D", "Cougars"},
    {"G", "Giants"},          {"H", "Wanderers"},
    {"K", "Kings"},           {"M", "Busters"},
    {"N", "Tigers"},          {"P", "Panthers"},
    {"R", "Rebels"},          {"S", "Scrappers"},
    {"V", "Warriors"},        {"W", "Wildcats"},
    {"CH", "Chaos"},          {"HI", "Hippies"},
}};

// An unset widget is skipped, so a row may lack some of its cells.
void SetText(const RaceUI::TextRef& text, std::string_view value) {
    if (text) text->SetText(value);
}

void RestoreVolume() {
    if (SoundManager* sound = SoundManager::instance.Get()) sound->SetVolume();
}

bool IsPaused(const RaceManager* race) {
    return race != nullptr && race->_raceState == RaceState::Paused;
}

// Destroys the whole entity that carries the context, not just the component.
void DiscardQuickRace() {
    if (QuickRaceManager* context = QuickRaceManager::Current()) eng::Destroy(context->GetEntity());
}

void DiscardChampionships() {
    if (TeamsChampionshipManager* championship = TeamsChampionshipManager::Current())
        eng::Destroy(championship->GetEntity());
    // Runs even when there is no team championship to destroy.
    ShellHooks::DiscardChampionship();
}

const Statistics* StatsOf(const eng::Entity* car) {
    return car != nullptr ? car->GetComponent<Statistics>() : nullptr;
}

}  // namespace

// Codes must match exactly, including case. The view points at a literal in the table and stays
// valid; an unknown code gives an empty view.
std::string_view RaceUI::TeamName(std::string_view trackCode) {
    for (const auto& [code, name] : kTeamNames) {
        if (code == trackCode) return name;
    }
    return {};
}

void RaceUI::ShowRaceResults() {
    const RaceManager* race = RaceManager::instance.Get();
    const RankManager* ranks = RankManager::instance.Get();
    if (race == nullptr || ranks == nullptr) return;
    const bool simulated = race->resultsSimulated;
    if (simulated) {
        // Sorting works on a copy, so the order of the race's own driver list is not disturbed.
        driversResultsClone = race->allDrivers;
        std::stable_sort(driversResultsClone.begin(), driversResultsClone.end(),
                         [](const eng::Handle<eng::Entity>& a, const eng::Handle<eng::Entity>& b) {
                             const Statistics* sa = StatsOf(a.Get());
                             const Statistics* sb = StatsOf(b.Get());
                             // Cars without statistics go behind those that have them, and two
                             // such cars compare as equal. That keeps the ordering consistent,
                             // which std::stable_sort requires.
                             if (sa == nullptr || sb == nullptr)
                                 return sb == nullptr && sa != nullptr;
                             return sa->finishedRank < sb->finishedRank;
                         });
    }
    // The table may have fewer widgets than there are cars, or more: 10 rows and 6 cars fill 6
    // rows, and the other 4 keep their text.
    const size_t rows = std::min(raceResults.size(), static_cast<size_t>(ranks->totalRacers));
    for (size_t i = 0; i < rows; ++i) {
        const eng::Entity* car = nullptr;
        if (simulated) {
            if (i < driversResultsClone.size()) car = driversResultsClone[i].Get();
        } else if (i < ranks->racerRanks.size()) {
            car = ranks->racerRanks[i].racer.Get();
        }
        const Statistics* stats = StatsOf(car);
        // In the simulated order only cars without statistics can follow here, so nothing is lost
        // by stopping.
        if (stats == nullptr) break;
        FillResultsRow(raceResults[i], *stats, static_cast<int>(i));
    }
}

// Needs a live race manager and, for speed traps, a live rank manager; ShowRaceResults checks both
// before it calls. rankerIndex is used only to look up the speed record.
void RaceUI::FillResultsRow(const RacerInfoUI& row, const Statistics& car, int rankerIndex) const {
    const RaceManager& race = *RaceManager::instance;
    const bool lapKnockout = race._raceType == RaceType::LapKnockout;
    const std::string_view out = lapKnockout ? "Knocked Out" : "DNF";
    SetText(row.position, std::to_string(race.resultsSimulated ? car.finishedRank : car.rank));
    std::string name = car.racerDetails.racerName;
    if (race._raceType == RaceType::SpeedTrap) {
        const auto& rankers = RankManager::instance->racerRanks;
        const float speed = static_cast<size_t>(rankerIndex) < rankers.size()
                                ? rankers[static_cast<size_t>(rankerIndex)].speedRecord
                                : 0.0f;
        // A record of 120.5 adds " [120.5 mph]" to the driver's name; an index past the ranked
        // list shows a speed of zero.
        name += fmt::format(" [{} mph]", speed);
    }
    SetText(row.name, name);
    // Tested before finishedRace, so a knocked-out car shows the same word in both cells whatever
    // its other state.
    if (car.knockedOut) {
        SetText(row.totalTime, out);
        SetText(row.progress, out);
    } else {
        SetText(row.totalTime,
                car.finishedRace ? std::string_view(car.totalRaceTime) : "Running...");
        SetText(row.progress, car.finishedRace ? "Finished" : "Racing...");
    }
    SetText(row.bestLapTime, car.bestLapTime.empty() ? kNoBestLap : car.bestLapTime);
    SetText(row.vehicleName, car.racerDetails.vehicleName);
    // An unknown team code leaves the cell's existing text in place.
    if (const std::string_view team = TeamName(car.racerDetails.trackCode); !team.empty())
        SetText(row.team, team);
}

// True means the load was requested or waits behind the fade, not that it is done. False leaves
// the flag clear, so the buttons keep working.
bool RaceUI::LeaveFor(const std::string& scene) {
    if (!CanLoadScene(scene)) return false;
    leavingScene_ = true;
    if (fadeOnExit && screenFade) {
        StartRoutine(ScreenFadeIn(fadeSpeed * 2, scene));
    } else {
        eng::SceneManager::LoadScene(scene);
    }
    return true;
}

void RaceUI::Restart() {
    if (leavingScene_) return;
    if (TeamsChampionshipManager::Current() != nullptr) {
        RestartsNotAllowed();
        return;
    }
    if (IsPaused(RaceManager::instance.Get())) {
        // The time scale belongs to the engine, not to the scene, so it is put back here rather
        // than left to the reload.
        eng::Time::SetTimeScale(1);
        RestoreVolume();
    }
    // A restart keeps every carrier: a single-driver championship race restarts inside it, its
    // points handed over by the race taken back as the scene loader's restart does.
    if (!LeaveFor(eng::SceneManager::ActiveSceneName())) return;
    // Reached only when the restart was accepted; otherwise the race would go on with its points
    // already taken back.
    if (QelChampionshipManager* championship = QelChampionshipManager::Current())
        championship->RevertChampionshipPoints();
}

void RaceUI::RestartsNotAllowed() {
    if (noRestartsPromptPanel) noRestartsPromptPanel->SetActive(true);
}

void RaceUI::CloseNoRestartsPanel() {
    if (noRestartsPromptPanel) noRestartsPromptPanel->SetActive(false);
}

// Both guards come before any change, so a menu scene that cannot be loaded leaves the pause and
// the championships as they are.
void RaceUI::Exit() {
    if (leavingScene_ || !CanLoadScene(menuScene)) return;
    // Leaving from the pause menu needs no resume countdown: the race is over.
    if (IsPaused(RaceManager::instance.Get())) {
        eng::Time::SetTimeScale(1);
        RestoreVolume();
    }
    // Set before the fade starts, because ChampionshipContinue reads it as soon as Exit returns.
    leavingScene_ = true;
    if (fadeOnExit && screenFade) {
        StartRoutine(ExitAfterFade());
        return;
    }
    eng::SceneManager::LoadScene(menuScene);
    DiscardChampionships();
}

// Keeps the order of the direct path in Exit: the championships are discarded after the fade and
// the load request, not while the race is still fading.
eng::Routine RaceUI::ExitAfterFade() {
    co_await ScreenFadeIn(fadeSpeed * 2, menuScene);
    DiscardChampionships();
}

void RaceUI::ChampionshipContinue() {
    if (leavingScene_) return;
    TeamsChampionshipManager* championship = TeamsChampionshipManager::Current();
    if (championship == nullptr) {
        Exit();
        // The flag was clear on entry, so if it is set now Exit has accepted the menu scene. After
        // a refusal the quick race context stays.
        if (leavingScene_) DiscardQuickRace();
        return;
    }
    // The team context goes only once the hub is really on its way.
    QelSceneController* loader = QelSceneController::Current();
    if (loader == nullptr) {
        eng::Log::Warning(QelSceneController::kNoLoaderWarning);
        return;
    }
    // A refused load returns before anything changes, so the button can be pressed again.
    if (!loader->LoadScene(kHubScene)) return;
    leavingScene_ = true;
    DiscardQuickRace();
    // Counted only once the hub load is accepted. The flag set above keeps a second press from
    // counting the same round twice, so 2 becomes 3 and not 4.
    championship->roundsComplete += 1;
}

void RaceUI::WatchReplay() {
    const RaceManager* race = RaceManager::instance.Get();
    if (race != nullptr) {
        if (ReplayRecorderControl* recorder = race->GetComponent<ReplayRecorderControl>())
            recorder->ViewReplay();
    }
    eng::Log::Info("REPLAY BUTTON PRESSED!");
    // Runs whether or not a recorder was found.
    RestoreVolume();
}

// Draws nothing itself: ShowRaceResults orders the table by finishing rank once the race reports
// its results as simulated.
void RaceUI::SimulateRaceFinish() {
    if (RaceManager* race = RaceManager::instance.Get()) race->SimulateFinishingPositions();
    eng::AudioListener::SetVolume(0);
}

}  // namespace Vrek
