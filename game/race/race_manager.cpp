#include "game/race/race_manager.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/core/log.h"
#include "engine/storage/player_prefs.h"
#include "game/championships/qel_championship_manager.h"
#include "game/championships/quick_race_manager.h"
#include "game/common/race_keys.h"
#include "game/common/setup_hooks.h"
#include "game/common/stored_counter.h"
#include "game/race/data_loader.h"
#include "game/race/race_ui.h"
#include "game/race/statistics.h"
#include "game/race/transforms_below.h"
#include "game/vehicles/audio/sound_manager.h"

namespace Vrek {

eng::Handle<RaceManager> RaceManager::instance;

namespace {

void SetActive(const eng::Handle<eng::Transform>& container, bool active) {
    if (container) container->GetEntity().SetActive(active);
}

void SetAllActive(const std::vector<eng::Handle<eng::Entity>>& objects, bool active) {
    for (const auto& object : objects) {
        if (object) object->SetActive(active);
    }
}

// What the championship builds its field from: the player's car and names, and the names each
// car template carries.
QelChampionshipManager::RaceSeat ChampionshipSeat(const RaceManager& race) {
    return {race.playerCar, race.playerPrefsName, race.playerName,
            [](const eng::Entity& car) -> QelChampionshipManager::CarNames {
                const Statistics* stats = car.GetComponent<Statistics>();
                if (stats == nullptr) return {};
                return {stats->racerDetails.racerName, stats->racerDetails.vehicleName};
            }};
}

}  // namespace

void RaceManager::Awake() {
    instance = this;
    // The car set-up panels ask the running race whether it is a derby.
    game::SetupHooks::SetIsDemoDerby(
        [] { return RaceManager::instance && RaceManager::instance->isDemoDerby; });
    playerPrefsName = eng::PlayerPrefs::GetString(Keys::kPlayerName);
    // The derby flag outlives the quick race that wrote it, so it only counts while a two-team
    // context is carried into this race.
    isDemoDerby = QuickRaceManager::Current() != nullptr &&
                  eng::PlayerPrefs::HasKey(Keys::kDemoDerby) &&
                  eng::PlayerPrefs::GetInt(Keys::kDemoDerby) == 1;
    LoadAchievementProgress();
    if (loadRacePreferences) {
        if (DataLoader* loader = eng::Entity::FindObjectOfType<DataLoader>()) {
            loader->LoadRacePreferences();
        } else {
            eng::Log::Warning("Add a DataLoader component to your scene to load race preferences!");
        }
    }
    // After the hand-off, so a championship round's type and laps win over it.
    if (QelChampionshipManager* championship = QelChampionshipManager::Current())
        JoinChampionship(*championship);
    if (eng::PlayerPrefs::HasKey(Keys::kPlayerPole))
        playerPole = eng::PlayerPrefs::GetInt(Keys::kPlayerPole) == 1;
    continueAfterFinish = true;
    ApplyDerbyPaths();
}

void RaceManager::ApplyDerbyPaths() {
    SetActive(derbyPathContainer, isDemoDerby);
    SetActive(pathContainer, !isDemoDerby);
    if (!isDemoDerby) return;
    SetAllActive(removeDerbyBrakePoints, false);
    SetAllActive(additionalDerbyBrakePoints, true);
}

void RaceManager::Start() {
    if (SoundManager* sounds = SoundManager::instance.Get()) sounds->PlayCrowdAmbience();
    blockOnStartTimer = 0;
    racerList.clear();
    championshipList.clear();
    ApplyRaceTypeSetup();
    // The start lights light themselves red for the grid; the countdown switches them off.
    SpawnField();
    if (_raceType == RaceType::TimeTrial) AddGhostRecorder();
    allRacers.clear();
    for (Statistics* stats : eng::Entity::FindObjectsOfType<Statistics>())
        allRacers.emplace_back(stats);
    playersVehicleInput = nullptr;
    if (eng::Entity* player = eng::Entity::FindWithTag(kPlayerTag))
        playersVehicleInput = player->GetComponent<PlayerInputControl>();
    StartTheRace();
}

void RaceManager::JoinChampionship(QelChampionshipManager& championship) {
    spawnpoints = TransformsBelow(spawnpointContainer);
    championship.AddRacersToList(ChampionshipSeat(*this));
    qeltop6Racers.clear();
    qeltop6RacersNames.clear();
    if (const QelChampionshipRound* round = championship.CurrentRound()) {
        _raceType = round->raceType;
        totalLaps = round->laps;
    }
    totalRacers = static_cast<int>(championship.qelchampionshipRacers.size()) - 1;
}

void RaceManager::SpawnField() {
    if (QelChampionshipManager* championship = QelChampionshipManager::Current()) {
        SpawnChampionshipField(*championship);
    } else if (QuickRaceManager::Current() != nullptr) {
        SpawnQuickRaceTeams();
    } else {
        SpawnTeamsRacers();
    }
    ConfigureNodes();
    InfieldSpawnPoints();
}

void RaceManager::ApplyRaceTypeSetup() {
    switch (_raceType) {
        case RaceType::Circuit:
            timerType = TimerType::CountUp;
            break;
        case RaceType::LapKnockout:
            totalRacers = std::max(totalRacers, 2);
            totalLaps = totalRacers - 1;
            timerType = TimerType::CountUp;
            break;
        case RaceType::TimeTrial:
            enableReplay = false;
            showStartingGrid = false;
            totalRacers = 1;
            timerType = TimerType::CountUp;
            break;
        case RaceType::SpeedTrap:
            break;
        case RaceType::Checkpoints:
            timerType = TimerType::CountDown;
            break;
        case RaceType::Elimination:
            totalRacers = std::max(totalRacers, 2);
            timerType = TimerType::CountDown;
            eliminationCounter = eliminationTime;
            break;
        case RaceType::Drift:
            totalRacers = 1;
            showStartingGrid = false;
            timerType = timeLimit ? TimerType::CountDown : TimerType::CountUp;
            break;
        case RaceType::Runoff:
            timerType = TimerType::CountUp;
            showStartingGrid = true;
            break;
    }
}

void RaceManager::SwitchRaceState(RaceState state) {
    _raceState = state;
    if (RaceUI* ui = RaceUI::instance.Get()) ui->UpdateUIPanels();
}

void RaceManager::LoadAchievementProgress() {
    raceWins = game::LoadStoredCounter(Keys::kRaceWins, raceWins);
    teamWins = game::LoadStoredCounter(Keys::kTeamWins, teamWins);
}

std::string RaceManager::FormatTime(float seconds) {
    // Whole units are truncated, as the lap timers have always shown them. A count-down timer
    // that ran out shows 0, never a negative time; a time past any real race (or not a number)
    // is held to a range the integer conversions can take.
    constexpr float kLongest = 1e9f;
    if (!std::isfinite(seconds)) seconds = 0;
    seconds = std::clamp(seconds, 0.0f, kLongest);
    const auto minutes = static_cast<long long>(std::floor(seconds / 60.0f));
    const auto wholeSeconds = static_cast<int>(static_cast<long long>(seconds) % 60);
    const auto hundredths = static_cast<int>(static_cast<long long>(seconds * 100.0f) % 100);
    // Every car's timers are written every frame: digits by hand, no formatting machinery.
    char text[24];
    char* end = text;
    if (minutes < 10) *end++ = '0';
    end = std::to_chars(end, text + sizeof(text), minutes).ptr;
    for (const int part : {wholeSeconds, hundredths}) {
        *end++ = ':';
        *end++ = static_cast<char>('0' + part / 10);
        *end++ = static_cast<char>('0' + part % 10);
    }
    return std::string(text, end);
}

}  // namespace Vrek
