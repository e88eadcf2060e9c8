/*
 * Lets a team's racers be either the asset's own list or a separately held one, with Get choosing
 * on each access so that callers use both alike.
 */
#include "game/championships/teams_championship_teams.h"

#include <utility>

namespace Vrek {

ChampionshipRacers ChampionshipRacers::AliasOf(const eng::Handle<TeamsDrivers>& team) {
    ChampionshipRacers racers;
    racers.asset_ = team;
    return racers;
}

ChampionshipRacers ChampionshipRacers::Own(std::vector<TeamsChampionshipRacer> racers) {
    ChampionshipRacers own;
    own.owned_ = std::make_shared<std::vector<TeamsChampionshipRacer>>(std::move(racers));
    return own;
}

std::vector<TeamsChampionshipRacer>* ChampionshipRacers::Get() const {
    // An owned list takes precedence even when it is empty.
    if (owned_) return owned_.get();
    TeamsDrivers* team = asset_.Get();
    return team != nullptr ? &team->teamschampionshipRacers : nullptr;
}

std::span<TeamsChampionshipRacer> ChampionshipRacers::List() const {
    std::vector<TeamsChampionshipRacer>* racers = Get();
    if (racers == nullptr) return {};
    return *racers;
}

}  // namespace Vrek
