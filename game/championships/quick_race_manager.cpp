/*
 * Carries two teams and their scores across a scene load. CreateQuickRace points the context at
 * the given teams, and Start then swaps them for private copies and stores whether the race is a
 * derby. ShuffleDrivers works on whatever the handles point at, so it must run after Start or it
 * would reorder the original teams.
 */
#include "game/championships/quick_race_manager.h"

#include <fmt/core.h>

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/storage/player_prefs.h"
#include "game/championships/teams_championship_manager.h"
#include "game/common/race_keys.h"
#include "game/common/shuffle.h"

namespace Vrek {

eng::Handle<QuickRaceManager> QuickRaceManager::instance;

namespace {

// Swaps `team` for a copy owned by `owned`; an unset team stays unset.
void TakeCopy(eng::Handle<TeamsDrivers>& team, std::unique_ptr<TeamsDrivers>& owned,
              const char* which) {
    if (!team) {
        eng::Log::Error(
            fmt::format("QuickRace has no {} team; set both teams when creating it", which));
        return;
    }
    // The unique_ptr owns the copy and the handle only refers to it, so the copy lives as long as
    // this component.
    owned = team->Copy();
    team = owned.get();
}

void ShuffleRacers(const eng::Handle<TeamsDrivers>& team) {
    if (team) ShuffleList(team->teamschampionshipRacers);
}

}  // namespace

QuickRaceManager* QuickRaceManager::Current() {
    QuickRaceManager* current = instance.Get();
    // A handle can still give an object that is already marked destroyed, hence the second test.
    return current != nullptr && !current->IsDestroyed() ? current : nullptr;
}

void QuickRaceManager::Awake() {
    // The newest context wins: the older one is destroyed, so teams of an earlier race do not
    // linger beside the new ones.
    if (QuickRaceManager* older = Current(); older != nullptr && older != this)
        eng::Destroy(older->GetEntity());
    instance = this;
    eng::KeepAcrossLoads(GetEntity());
}

void QuickRaceManager::Start() {
    TakeCopy(team1, team1Copy_, "player's");
    TakeCopy(team2, team2Copy_, "opponent");
    // One derby team is enough. The 0 is written too, because the stored value would otherwise
    // survive from an earlier derby.
    const bool derby = (team1 && team1->demoDerbyTeam) || (team2 && team2->demoDerbyTeam);
    eng::PlayerPrefs::SetInt(Keys::kDemoDerby, derby ? 1 : 0);
}

void QuickRaceManager::ShuffleDrivers() {
    ShuffleRacers(team1);
    ShuffleRacers(team2);
}

void QuickRaceManager::AllocateTeamsPoints() const {
    TeamsChampionshipManager* championship = TeamsChampionshipManager::Current();
    if (championship == nullptr) return;
    championship->playersTeamPointsForRound = team1Points;
    championship->opponentTeamPointsForRound = team2Points;
}

QuickRaceManager& CreateQuickRace(const TeamsDrivers& playerTeam,
                                  const TeamsDrivers& opponentTeam) {
    eng::Entity& carrier = eng::Entity::Create(QuickRaceManager::kCarrierName);
    QuickRaceManager& context = carrier.AddComponent<QuickRaceManager>();
    // Set after AddComponent, so Awake must not rely on the teams; Start is the first to read
    // them.
    context.team1 = &playerTeam;
    context.team2 = &opponentTeam;
    return context;
}

}  // namespace Vrek
