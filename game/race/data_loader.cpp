#include "game/race/data_loader.h"

#include <fmt/core.h>

#include "engine/assets/assets.h"
#include "engine/core/log.h"
#include "engine/storage/player_prefs.h"
#include "game/championships/quick_race_manager.h"
#include "game/common/race_keys.h"
#include "game/race/race_manager.h"

namespace Vrek {

namespace {

constexpr int kHandOffLaps = 12;
// Far above any grid; the grid takes as many as it has slots for.
constexpr int kMaxOpponents = 99;

// The stored car name becomes a resource path only when it is one plain name of a registered
// car; otherwise the scene's own player car stays.
bool NamesCar(const std::string& name, const std::string& folder) {
    return eng::Assets::IsSafePathPart(name) && eng::Assets::HasTemplate(folder + name);
}

const TeamsDrivers* PlayersTeam() {
    const QuickRaceManager* context = QuickRaceManager::Current();
    return context != nullptr ? context->team1.Get() : nullptr;
}

// Without a two-team context any car will do.
bool OfPlayersTeam(const std::string& name) {
    const TeamsDrivers* team = PlayersTeam();
    if (team == nullptr) return true;
    for (const TeamsChampionshipRacer& racer : team->teamschampionshipRacers) {
        if (racer.vehicle && racer.vehicle->Name() == name) return true;
    }
    return false;
}

// The player's version of the first car of the player's team that has one; empty without a
// two-team context.
std::string TeamCarOfPlayer(const std::string& folder) {
    const TeamsDrivers* team = PlayersTeam();
    if (team == nullptr) return {};
    for (const TeamsChampionshipRacer& racer : team->teamschampionshipRacers) {
        if (racer.vehicle && NamesCar(racer.vehicle->Name(), folder)) return racer.vehicle->Name();
    }
    return {};
}

void LoadPlayerCar(RaceManager& race, const std::string& folder) {
    const std::string stored = eng::PlayerPrefs::GetString(Keys::kPlayerVehicle);
    std::string name = stored;
    const bool known = NamesCar(stored, folder);
    if (!known || !OfPlayersTeam(stored)) {
        // The player still drives for his own team, so the car carries its code.
        name = TeamCarOfPlayer(folder);
        eng::Log::Error(
            fmt::format("Stored player vehicle '{}' {}; racing {}", stored,
                        known ? "is no car of the player's team"
                              : fmt::format("names no car template under '{}'", folder),
                        name.empty() ? "the scene's player car" : "the team's car '" + name + "'"));
        if (name.empty()) return;
    }
    race.playerCar = eng::Assets::LoadTemplate(folder + name);
}

}  // namespace

void DataLoader::LoadRacePreferences() const {
    RaceManager* race = RaceManager::instance.Get();
    if (race == nullptr) return;
    eng::Log::Info("TEAMS RACE TYPE LOADED!!");
    race->_raceType = RaceType::Runoff;
    if (eng::PlayerPrefs::HasKey(Keys::kPlayerVehicle)) LoadPlayerCar(*race, ResourceFolder);
    if (eng::PlayerPrefs::HasKey(Keys::kPlayerName)) {
        std::string name = eng::PlayerPrefs::GetString(Keys::kPlayerName);
        if (!name.empty()) race->playerName = std::move(name);
    }
    race->totalLaps = kHandOffLaps;
    if (eng::PlayerPrefs::HasKey(Keys::kOpponents)) {
        // A value stored as another type reads as the scene's own field.
        const int opponents = eng::PlayerPrefs::GetInt(Keys::kOpponents, race->totalRacers - 1);
        if (opponents >= 0 && opponents <= kMaxOpponents) {
            eng::Log::Info(fmt::format("Loading Racers : {}", opponents + 1));
            race->totalRacers = opponents + 1;
        } else {
            eng::Log::Warning(
                fmt::format("Stored Opponents {} is not from 0 to {}; keeping {} racers", opponents,
                            kMaxOpponents, race->totalRacers));
        }
    }
    if (eng::PlayerPrefs::HasKey(Keys::kDontUseRedLights))
        race->dontUseRedLights = eng::PlayerPrefs::GetInt(Keys::kDontUseRedLights);
}

}  // namespace Vrek
