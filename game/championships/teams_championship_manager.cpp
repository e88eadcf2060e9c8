/*
 * Sets up the one championship manager that outlives scene loads and deals the teams into four
 * groups. Awake turns away a second manager; the draw then runs once, from Start or the
 * end-of-frame routine, whichever comes first, and needs the championship set by then. The full
 * list and the groups share one record per team, so points and flags written through a group show
 * in both. SeedTeam and QuarterFinalWinner find those records for the bracket by their place in a
 * group.
 */
#include "game/championships/teams_championship_manager.h"

#include <memory>

#include <fmt/core.h>

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/storage/player_prefs.h"
#include "game/common/race_keys.h"
#include "game/common/shuffle.h"

namespace Vrek {

eng::Handle<TeamsChampionshipManager> TeamsChampionshipManager::instance;

// Treating a destroyed manager as none lets a new one register in Awake while the handle still
// resolves to the old one.
TeamsChampionshipManager* TeamsChampionshipManager::Current() {
    TeamsChampionshipManager* current = instance.Get();
    return current != nullptr && !current->IsDestroyed() ? current : nullptr;
}

void TeamsChampionshipManager::Awake() {
    if (TeamsChampionshipManager* first = Current(); first != nullptr && first != this) {
        // Leaves before the instance is replaced or a draw is scheduled, so the running
        // championship is undisturbed.
        eng::Destroy(GetEntity());
        return;
    }
    instance = this;
    eng::KeepAcrossLoads(GetEntity());
    // The creator sets the championship after adding the component, in the same frame; the draw
    // is done by the end of that frame, before a scene asked for in it wakes.
    StartRoutine(DrawAtEndOfFrame());
}

void TeamsChampionshipManager::Start() {
    EnsureDrawn();
}

eng::Routine TeamsChampionshipManager::DrawAtEndOfFrame() {
    co_await eng::WaitForEndOfFrame{};
    EnsureDrawn();
}

void TeamsChampionshipManager::EnsureDrawn() {
    if (runtime_.drawn || IsDestroyed()) return;
    // Set before drawing, so a refused draw is not tried again and the groups stay empty.
    runtime_.drawn = true;
    Draw();
}

void TeamsChampionshipManager::Draw() {
    // Clears everything ahead of the checks, so a refusal below leaves no teams behind.
    roundIndex = 0;
    teamschampionshipTeams.clear();
    teamschampionshipRacers.clear();
    for (TeamsChampionshipTeamsList* group : Groups())
        group->clear();
    const TeamsChampionshipData* data = teamschampionshipData.Get();
    if (data == nullptr) {
        eng::Log::Error("Teams championship: no championship was set, so there is no draw");
        return;
    }
    isExtremeDifficulty = data->extremeDifficulty;
    opponentsEasy = data->opponentsEasy;
    opponentsMedium = data->opponentsMedium;
    opponentsHard = data->opponentsHard;
    // The code below relies on this check: it reads team names without a null test and indexes
    // groupsIndex by team.
    if (const std::string problem = data->Problem(); !problem.empty()) {
        eng::Log::Error(fmt::format("Teams championship '{}' cannot be drawn: {}",
                                    data->championshipName, problem));
        return;
    }
    // The player's team is recognised by asset name; if the stored name matches none, no record is
    // marked as the player's.
    const std::string playerTeam = eng::PlayerPrefs::GetString(Keys::kPlayerTeam);
    if (teamschampionshipTeams.empty()) {
        for (const eng::Handle<TeamsDrivers>& team : data->teamschampionshipTeams) {
            teamschampionshipTeams.push_back(
                std::make_shared<TeamsChampionshipTeams>(team, team->Name() == playerTeam));
        }
    }
    // The table holds each group number four times, so any shuffle fills four groups of four. If
    // groupsIndex[5] is 2, the sixth team joins teamsGroup3. The order of arrival is the position
    // the group pairings use.
    ShuffleArray(groupsIndex);
    const auto groups = Groups();
    for (size_t i = 0; i < teamschampionshipTeams.size(); ++i) {
        const int group = groupsIndex[i];
        groups[static_cast<size_t>(group)]->push_back(teamschampionshipTeams[i]);
        eng::Log::Info(fmt::format("THIS TEAMS WAS ADDED TO GROUP {}: {} (TeamsDrivers)", group + 1,
                                   teamschampionshipTeams[i]->team->Name()));
    }
}

const std::vector<TeamsChampionshipRound>& TeamsChampionshipManager::teamschampionshipRounds()
    const {
    // A static list, so the returned reference stays valid when there is no championship.
    static const std::vector<TeamsChampionshipRound> kNone;
    const TeamsChampionshipData* data = teamschampionshipData.Get();
    return data != nullptr ? data->teamschampionshipRounds : kNone;
}

const std::vector<RaceRewards>& TeamsChampionshipManager::teamschampionshipRewards() const {
    static const std::vector<RaceRewards> kNone;
    const TeamsChampionshipData* data = teamschampionshipData.Get();
    return data != nullptr ? data->teamschampionshipRewards : kNone;
}

std::array<TeamsChampionshipTeamsList*, 4> TeamsChampionshipManager::Groups() {
    return {&teamsGroup1, &teamsGroup2, &teamsGroup3, &teamsGroup4};
}

std::array<const TeamsChampionshipTeamsList*, 4> TeamsChampionshipManager::Groups() const {
    return {&teamsGroup1, &teamsGroup2, &teamsGroup3, &teamsGroup4};
}

// A seed names a place, not a fixed team: its answer is settled only once
// ReOrderGroupsForTournament has sorted the groups.
TeamsChampionshipTeams* TeamsChampionshipManager::SeedTeam(Seed seed) const {
    const TeamsChampionshipTeamsList& group = *Groups()[KnockoutBracket::GroupOf(seed)];
    const size_t entry = KnockoutBracket::EntryOf(seed);
    return entry < group.size() ? group[entry].get() : nullptr;
}

TeamsChampionshipTeams* TeamsChampionshipManager::QuarterFinalWinner(Seed groupWinner) const {
    TeamsChampionshipTeams* winner = SeedTeam(groupWinner);
    if (winner != nullptr && winner->wonTournamentR1) return winner;
    // Also reached when neither team holds the flag, so the answer means a winner only after the
    // quarter-finals are decided.
    return SeedTeam(KnockoutBracket::QuarterFinalOpponent(groupWinner));
}

}  // namespace Vrek
