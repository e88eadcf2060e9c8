/*
 * Turns the state of the race into HUD texts, flags and images. UpdateRaceTypeTexts builds six
 * strings for the race type in one step and writes them to their widgets. UpdateRaceStateTexts
 * chooses by race state which other parts to refresh: the team line-up, standings, warnings,
 * flags, engine light, results or replay bar. Values are read afresh from the managers and the
 * player's statistics on each call, and a missing manager or widget leaves its part out.
 */
#include <fmt/format.h>

#include <string>

#include "engine/core/scene.h"
#include "engine/math/format.h"
#include "engine/storage/player_prefs.h"
#include "game/championships/quick_race_manager.h"
#include "game/common/race_keys.h"
#include "game/race/race_manager.h"
#include "game/race/race_ui.h"
#include "game/race/rank_manager.h"
#include "game/race/replay_manager.h"
#include "game/race/statistics.h"

namespace Vrek {

namespace {

constexpr std::string_view kNoTime = "--:--:--";

void SetText(const RaceUI::TextRef& text, std::string_view value) {
    if (text) text->SetText(value);
}

void SetImage(const RaceUI::ImageRef& image, bool enabled) {
    if (image) image->SetEnabled(enabled);
}

// Reads "Last --:--:--" until a previous lap time exists.
std::string LastLap(const Statistics& car) {
    return fmt::format("Last {}", car.prevLapTime.empty() ? kNoTime : car.prevLapTime);
}

// The track's stored record, not this race's best lap.
std::string BestLap() {
    // The scene name is part of the key, so each track has its own record. Code that stores the
    // record must build the same key, and a renamed scene starts without one.
    const std::string key =
        fmt::format("{}{}", Keys::kBestTimePrefix, eng::SceneManager::ActiveSceneName());
    if (!eng::PlayerPrefs::HasKey(key)) return fmt::format("Best {}", kNoTime);
    return fmt::format("Best {}", eng::PlayerPrefs::GetString(key));
}

// The texts one race type shows, in the order of the HUD's race widgets.
struct RaceTexts {
    // TextsFor fills these fields by position, and all of them are strings: swapping two still
    // compiles but puts texts in the wrong widgets. An empty string clears its widget.
    std::string rank;
    std::string lap;
    std::string currentLapTime;
    std::string totalTime;
    std::string previousLapTime;
    std::string bestLapTime;
};

// racers is the number of cars still listed as running, so in a lap knockout "3/8" can become
// "3/7" after another car drops out.
RaceTexts TextsFor(const RaceManager& race, const Statistics& car, int racers) {
    const std::string position = fmt::format("{}/{}", car.rank, racers);
    const std::string total = "Total " + car.totalRaceTime;
    // There is no default case, so a compiler can warn when a new race type has no texts. A value
    // without a case falls through to six empty strings.
    switch (race._raceType) {
        case RaceType::Circuit:
        case RaceType::LapKnockout:
        case RaceType::SpeedTrap:
        case RaceType::Runoff:
            return {position,
                    fmt::format("{}/{}", car.lap, race.totalLaps),
                    "Current " + car.currentLapTime,
                    total,
                    LastLap(car),
                    BestLap()};
        case RaceType::TimeTrial:
            return {"Pos " + position,
                    fmt::format("Lap {}", car.lap),
                    "Current " + car.currentLapTime,
                    total,
                    LastLap(car),
                    BestLap()};
        case RaceType::Checkpoints: {
            // The total covers the whole race, not one lap: 12 checkpoints over 3 laps give 36, so
            // the fifth reads "CP 5/36".
            const size_t all = car.checkpoints.size() * static_cast<size_t>(race.totalLaps);
            return {"Pos " + position,
                    fmt::format("CP {}/{}", car.checkpoint, all),
                    "Time : " + car.currentLapTime,
                    "",
                    "",
                    BestLap()};
        }
        case RaceType::Elimination:
            return {"Pos " + position,
                    fmt::format("Lap {}/{}", car.lap, race.totalLaps),
                    "Time : " + RaceManager::FormatTime(race.eliminationCounter),
                    total,
                    LastLap(car),
                    BestLap()};
        case RaceType::Drift:
            // The empty rank clears the position widget in drift races.
            return {"",
                    fmt::format("Lap {}/{}", car.lap, race.totalLaps),
                    "Time " + car.currentLapTime,
                    total,
                    LastLap(car),
                    BestLap()};
    }
    return {};
}

}  // namespace

void RaceUI::UpdateRaceTypeTexts() {
    const RaceManager* race = RaceManager::instance.Get();
    const Statistics* car = player.Get();
    if (race == nullptr || car == nullptr) return;
    const RankManager* ranks = RankManager::instance.Get();
    // Without a rank manager the count is 0, so a car ranked first reads as "1/0" in a circuit
    // race.
    const RaceTexts texts = TextsFor(*race, *car, ranks != nullptr ? ranks->currentRacers : 0);
    SetText(racingUI.rank, texts.rank);
    SetText(racingUI.lap, texts.lap);
    SetText(racingUI.currentLapTime, texts.currentLapTime);
    SetText(racingUI.totalTime, texts.totalTime);
    SetText(racingUI.previousLapTime, texts.previousLapTime);
    SetText(racingUI.bestLapTime, texts.bestLapTime);
}

void RaceUI::UpdateRaceStateTexts() {
    const RaceManager* race = RaceManager::instance.Get();
    if (race == nullptr) return;
    switch (race->_raceState) {
        case RaceState::StartingGrid:
            ShowTeamLineUp();
            break;
        case RaceState::Racing:
            UpdateInRaceStandings();
            UpdateWrongWay();
            UpdateFlags(true);
            UpdateEngineLight();
            break;
        case RaceState::RedLights:
            // The white flag image is left as it was; only the red and green flags are refreshed
            // before the start.
            UpdateFlags(false);
            break;
        // The drift results need a drift scoring component, which this game's cars do not carry.
        case RaceState::Complete:
            if (race->_raceType != RaceType::Drift) ShowRaceResults();
            break;
        case RaceState::Replay:
            if (const ReplayManager* replay = ReplayManager::instance.Get(); replay && progressBar)
                progressBar->SetFillAmount(replay->ReplayPercent);
            break;
        // These states are listed so that the HUD deliberately keeps what it last showed.
        case RaceState::Paused:
        case RaceState::UnPausing:
        case RaceState::KnockedOut:
            break;
    }
}

// Needs a quick race context; without one the line-up widgets stay untouched. Each of the two
// teams is filled on its own, so one missing team does not hide the other.
void RaceUI::ShowTeamLineUp() {
    const QuickRaceManager* context = QuickRaceManager::Current();
    if (context == nullptr) return;
    const auto showTeam = [](const TeamsDrivers* team, const ImageRef& logo, const TextRef& name,
                             const std::vector<TextRef>& numbers,
                             const std::vector<TextRef>& names) {
        if (team == nullptr) return;
        if (logo) logo->SetTexture(team->teamLogo);
        SetText(name, team->teamsName);
        const auto& racers = team->teamschampionshipRacers;
        // The number widgets set the limit: with 4 numbers, 5 names and 6 racers, 4 racers are
        // shown and the fifth name widget is never written.
        for (size_t i = 0; i < numbers.size() && i < racers.size(); ++i) {
            const eng::Entity* car = racers[i].vehicle.Get();
            const Statistics* stats = car != nullptr ? car->GetComponent<Statistics>() : nullptr;
            // A racer whose car is not there yet keeps the old number text, but the name below is
            // still written because it comes from the team's entry.
            if (stats != nullptr) SetText(numbers[i], stats->racerDetails.vehicleName);
            if (i < names.size()) SetText(names[i], racers[i].name);
        }
    };
    showTeam(context->team1.Get(), team1Logo, team1Name, teams1Numbers, teams1Names);
    showTeam(context->team2.Get(), team2Logo, team2Name, teams2Numbers, teams2Names);
}

void RaceUI::UpdateInRaceStandings() {
    const RaceManager* race = RaceManager::instance.Get();
    const RankManager* ranks = RankManager::instance.Get();
    const auto& rows = racingUI.inRaceStandings;
    // With fewer than two running cars there is no order to show, and the rows keep their text.
    if (race == nullptr || ranks == nullptr || rows.empty() || ranks->currentRacers < 2) return;
    // Three limits apply because the sizes differ: the ranked list starts with 100 entries and is
    // cut to the number of cars only when they are counted.
    for (size_t i = 0; i < rows.size() && static_cast<int>(i) < ranks->totalRacers &&
                       i < ranks->racerRanks.size();
         ++i) {
        const RankManager::Ranker& ranker = ranks->racerRanks[i];
        const eng::Entity* car = ranker.racer.Get();
        const Statistics* stats = car != nullptr ? car->GetComponent<Statistics>() : nullptr;
        // An entry without a car ends the pass, while a missing name widget below skips just its
        // own row.
        if (stats == nullptr) return;
        const TextRef& name = rows[i].name;
        if (!name) continue;
        name->SetText(
            race->_raceType == RaceType::SpeedTrap
                ? fmt::format("{} [{} mph]", stats->racerDetails.racerName, ranker.speedRecord)
                : stats->racerDetails.vehicleName);
        // Set on every pass, since a row changes hands as the order changes. The player is
        // recognised by the identity of the statistics object, not by name.
        name->SetColor(stats == player.Get() ? racingUI.playerColor : racingUI.normalColor);
    }
}

// Without a player this counts as the right way, so the warning text and image are cleared rather
// than left showing.
void RaceUI::UpdateWrongWay() {
    const bool wrongWay = player && player->goingWrongway;
    SetText(racingUI.wrongwayText, wrongWay ? kWrongWay : "");
    SetImage(racingUI.wrongwayImage, wrongWay);
}

// The caller passes true while racing and false at the red lights.
void RaceUI::UpdateFlags(bool withWhiteFlag) {
    const RaceManager* race = RaceManager::instance.Get();
    if (race == nullptr) return;
    if (withWhiteFlag) SetImage(racingUI.whiteFlagImage, race->whiteFlag);
    SetImage(racingUI.redFlagImage, race->redLightsUI);
    SetImage(racingUI.greenFlagImage, race->greenLightsUI);
}

void RaceUI::UpdateEngineLight() {
    const RaceManager* race = RaceManager::instance.Get();
    if (race == nullptr || !racingUI.engineLightImage) return;
    // Red wins over orange: with both set the red sprite is shown, and with neither the white one.
    racingUI.engineLightImage->SetSprite(race->engineLightRed      ? racingUI.redEngine
                                         : race->engineLightOrange ? racingUI.orangeEngine
                                                                   : racingUI.whiteEngine);
}

}  // namespace Vrek
