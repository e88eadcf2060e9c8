/*
 * Writes a running teams championship to the save data and reads it back. Saving gathers the
 * groups and the round state in one batch with the caller's own writes. Loading fills a separate
 * SavedChampionship, checks it against the championship's data, and replaces the manager's state
 * only when no check has failed. SaveCheck carries the first problem through the reading steps,
 * whose order matters: the check of the player's team relies on the groups and the round read
 * before it.
 */
#include <algorithm>
#include <set>
#include <utility>

#include <fmt/core.h>

#include "engine/core/log.h"
#include "engine/storage/save_batch.h"
#include "engine/storage/save_data_records.h"
#include "game/championships/championship_keys.h"
#include "game/championships/teams_championship_manager.h"
#include "game/championships/teams_championship_save_forms.h"

namespace Vrek {

namespace {

namespace Key = ChampionshipKeys;

using KnockoutBracket::kAfterTheFinal;
using KnockoutBracket::kQuarterFinals;
constexpr size_t kTeamsInAGroup = 4;

// Used for log lines; an empty group, a null first entry or an unset team gives an empty name.
std::string TeamsNameOf(const TeamsChampionshipTeamsList& group) {
    return !group.empty() && group[0] && group[0]->team ? group[0]->team->teamsName : std::string();
}

// The first reason a saved championship cannot be continued, with the key it is about.
class SaveCheck {
public:
    // The value under `key`, or nullopt with the reason kept.
    template <class T>
    std::optional<T> Read(std::string_view key, std::string_view what) {
        // After a failure no further key is read, so a caller can make several reads in a row and
        // test Ok() once before using the values.
        if (!Ok()) return std::nullopt;
        std::optional<T> value = eng::SaveData::TryLoad<T>(key);
        // TryLoad gives nothing both for an absent key and for a value of another type; Exists
        // tells the two apart for the message.
        if (!value)
            Fail(key, eng::SaveData::Exists(key) ? fmt::format("is not {}", what) : "is missing");
        return value;
    }

    void Fail(std::string_view key, std::string_view why) {
        // Later failures are dropped, so the report names the first cause and not what followed
        // from it.
        if (Ok()) problem_ = fmt::format("\"{}\" {}", key, why);
    }
    bool Ok() const { return problem_.empty(); }
    const std::string& Problem() const { return problem_; }

private:
    // Empty means success. Fail stores at least the quoted key, so a failure cannot look like
    // success.
    std::string problem_;
};

// The four saved groups: four of the championship's teams each, none twice.
void ReadGroups(SaveCheck& check, const TeamsChampionshipData& data, SavedChampionship& out) {
    // Compared by asset pointer and kept across all groups, so a team that stands in the first and
    // the third group is caught as well.
    std::set<const TeamsDrivers*> seen;
    for (size_t g = 0; g < out.groups.size() && check.Ok(); ++g) {
        const std::string_view key = Key::kTeamsGroups[g];
        const auto saved = check.Read<std::vector<SavedChampionshipTeam>>(key, "a list of teams");
        if (!saved) return;
        if (saved->size() != kTeamsInAGroup) {
            check.Fail(key, fmt::format("holds {} teams, not {}", saved->size(), kTeamsInAGroup));
            return;
        }
        for (size_t i = 0; i < saved->size(); ++i) {
            // Fresh for each entry. Resolve sets it whenever it returns null, so once it is found
            // empty below, the team can be stored as non-null.
            std::string problem;
            auto team = Resolve((*saved)[i], problem);
            const auto& teams = data.teamschampionshipTeams;
            if (team && std::find(teams.begin(), teams.end(), team->team) == teams.end())
                problem = fmt::format("team '{}' does not play in '{}'", (*saved)[i].team,
                                      data.championshipName);
            else if (team && !seen.insert(team->team.Get()).second)
                problem = fmt::format("team '{}' is in the groups twice", (*saved)[i].team);
            else if (team && team->teamsRacers.size() != TeamsChampionshipData::kRacersPerTeam)
                problem =
                    fmt::format("team '{}' has {} racers, not {}", (*saved)[i].team,
                                team->teamsRacers.size(), TeamsChampionshipData::kRacersPerTeam);
            if (!problem.empty()) {
                check.Fail(key, fmt::format("entry {}: {}", i, problem));
                return;
            }
            out.groups[g].push_back(std::move(team));
        }
    }
}

void ReadRoundState(SaveCheck& check, SavedChampionship& out) {
    const auto round = check.Read<int>(Key::kRoundIndex, "a whole number");
    const auto races = check.Read<int>(Key::kRoundsComplete, "a whole number");
    const auto knockout = check.Read<bool>(Key::kKnockoutStages, "true or false");
    // The three values are dereferenced below, so this return has to come first.
    if (!check.Ok()) return;
    // A save describes the start of a round, when as many races are done as the round's index
    // says. Round 2 with 2 races passes; round 2 with 3 races, a race driven but the round not
    // advanced, is refused. The knockout flag has to agree with the round too.
    if (*round < 0 || *round > kAfterTheFinal)
        check.Fail(Key::kRoundIndex, fmt::format("is {}, not a round of 0 to 6", *round));
    else if (*races != *round)
        check.Fail(Key::kRoundsComplete,
                   fmt::format("is {}, but a round is saved at its start: {}", *races, *round));
    else if (*knockout != (*round >= kQuarterFinals))
        check.Fail(Key::kKnockoutStages,
                   fmt::format("is {} in round {}", *knockout ? "true" : "false", *round));
    if (!check.Ok()) return;
    // Written only after all three values have passed, so a refused save leaves the output's round
    // state at its defaults.
    out.roundIndex = *round;
    out.roundsComplete = *races;
    out.knockOutStages = *knockout;
}

// Exactly one player's team, the one the save names, and a seed once the knockout has begun.
void CheckPlayersTeam(SaveCheck& check, const SavedChampionship& saved) {
    const auto named = check.Read<std::string>(Key::kTeam, "a team's name");
    if (!named) return;
    int players = 0;
    for (size_t g = 0; g < saved.groups.size(); ++g) {
        for (size_t i = 0; i < saved.groups[g].size(); ++i) {
            // ReadGroups stores no null entries, so the dereference holds.
            const TeamsChampionshipTeams& team = *saved.groups[g][i];
            if (!team.isPlayer) continue;
            ++players;
            if (team.team->Name() != *named)
                check.Fail(Key::kTeamsGroups[g],
                           fmt::format("marks '{}' as the player's team, the save names '{}'",
                                       team.team->Name(), *named));
            else if (saved.roundIndex >= kQuarterFinals && i > 1)
                check.Fail(Key::kTeamsGroups[g],
                           fmt::format("holds the player's team at entry {} in the knockout", i));
        }
    }
    // Catches none as well as several. If the loop has already failed, Fail keeps that earlier
    // reason.
    if (players != 1)
        check.Fail(Key::kTeamsGroups[0],
                   fmt::format("the groups mark {} teams as the player's, not one", players));
}

}  // namespace

// The round and the knockout flag change before the save, so the file holds the start of the new
// round: going from 2 to 3 also sets knockOutStages. When the save fails, the result is false but
// the advance in memory stands.
bool TeamsChampionshipManager::NextRound(eng::SaveBatch with) {
    roundIndex += 1;
    if (roundIndex > 2) knockOutStages = true;
    return SaveChampionshipData(std::move(with));
}

bool TeamsChampionshipManager::SaveChampionshipData(eng::SaveBatch with) {
    const auto groups = Groups();
    eng::SaveBatch batch;
    for (size_t g = 0; g < groups.size(); ++g)
        batch.Save(Key::kTeamsGroups[g], SavedFormOf(*groups[g]));
    batch.Save(Key::kRoundIndex, roundIndex)
        .Save(Key::kRoundsComplete, roundsComplete)
        .Save(Key::kInProgress, true)
        .Save(Key::kKnockoutStages, knockOutStages)
        .Save(Key::kIsDerby, isDerbyChamps);
    // The caller's writes go into the same commit as the championship's own keys.
    const bool saved = batch.Append(std::move(with)).Commit();
    if (!saved)
        eng::Log::Warning(
            fmt::format("Teams championship: round {} is not saved to disk", roundIndex));
    // Each group's first team is logged from memory and then from the save data, so a difference
    // between the two shows up in the log. This runs after a failed commit too.
    for (size_t g = 0; g < groups.size(); ++g) {
        eng::Log::Info(fmt::format("SAVED THIS TEAM: {}", TeamsNameOf(*groups[g])));
        eng::Log::Info(fmt::format("CHECK THAT SAVED: {}", SavedLeadTeamsName(g)));
    }
    return saved;
}

// Reads the save data and not the manager's groups. An index past the last group or an empty list
// gives an empty name; a team that does not resolve is named by its saved path instead.
std::string TeamsChampionshipManager::SavedLeadTeamsName(size_t group) {
    if (group >= Key::kTeamsGroups.size()) return {};
    const auto back =
        eng::SaveData::Load<std::vector<SavedChampionshipTeam>>(Key::kTeamsGroups[group]);
    if (back.empty()) return {};
    std::string problem;
    const auto team = Resolve(back[0], problem);
    return team ? team->team->teamsName : back[0].team;
}

std::optional<SavedChampionship> TeamsChampionshipManager::ReadSavedChampionship(
    const TeamsChampionshipData& data) {
    SaveCheck check;
    SavedChampionship saved;
    ReadGroups(check, data, saved);
    ReadRoundState(check, saved);
    // Needs complete groups and a valid round, so it is skipped after any earlier failure.
    if (check.Ok()) CheckPlayersTeam(check, saved);
    if (!check.Ok()) {
        eng::Log::Error(fmt::format(
            "Teams championship: the saved '{}' cannot be continued: {}; the save is left as it is",
            data.championshipName, check.Problem()));
        return std::nullopt;
    }
    return saved;
}

bool TeamsChampionshipManager::LoadChampionshipData() {
    eng::Log::Info(fmt::format("THIS IS THE ROUND BEFORE BACKUP: {}", roundIndex));
    const TeamsChampionshipData* data = teamschampionshipData.Get();
    if (data == nullptr) {
        eng::Log::Error("Teams championship: no championship is set to load the save into");
        return false;
    }
    // Read into a separate record first, so a refusal below leaves the groups and the round in
    // memory as they were.
    std::optional<SavedChampionship> saved = ReadSavedChampionship(*data);
    if (!saved) return false;
    const auto groups = Groups();
    // The manager's lists stay in place but receive new records. A record pointer taken before
    // this call still refers to the old standing.
    for (size_t g = 0; g < groups.size(); ++g)
        *groups[g] = std::move(saved->groups[g]);
    roundIndex = saved->roundIndex;
    roundsComplete = saved->roundsComplete;
    knockOutStages = saved->knockOutStages;
    eng::Log::Info(fmt::format("LOADED THIS ROUND FROM BACKUP: {}", roundIndex));
    for (const TeamsChampionshipTeamsList* group : groups)
        eng::Log::Info(fmt::format("LOADED THIS TEAM FROM SAVE: {}", TeamsNameOf(*group)));
    // These tallies are not part of the save; it stands at the start of a round, where both are
    // zero.
    playersTeamPointsForRound = 0;
    opponentTeamPointsForRound = 0;
    return true;
}

}  // namespace Vrek
