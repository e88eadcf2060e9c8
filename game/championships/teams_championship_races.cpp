/*
 * Finds the player's team and its opponent for the current round, starts the race between them,
 * and looks up the points for a finishing rank. Both start functions end in StartRace, which
 * checks the state, sets up the two-team race, clears the round's two tallies and hands the
 * track's scene to the loader. The opponent follows from list positions in the group rounds and
 * from the seeding afterwards, so the order of the group lists matters. A refused start changes
 * nothing in the manager.
 */
#include <optional>
#include <string>
#include <utility>

#include <fmt/core.h>

#include "engine/core/log.h"
#include "game/championships/quick_race_manager.h"
#include "game/championships/teams_championship_manager.h"
#include "game/shell/qel_scene_controller.h"
#include "game/vehicles/audio/sound_manager.h"

namespace Vrek {

using namespace KnockoutBracket;

TeamsChampionshipTeams* TeamsChampionshipManager::PlayersTeam() const {
    TeamsChampionshipTeams* found = nullptr;
    int players = 0;
    for (const TeamsChampionshipTeamsList* group : Groups()) {
        for (const auto& team : *group) {
            if (team && team->isPlayer) {
                found = team.get();
                ++players;
            }
        }
    }
    // All groups are walked to the end, so two marked teams give null just as none does.
    return players == 1 ? found : nullptr;
}

TeamsChampionshipTeams* TeamsChampionshipManager::PlayersOpponent() const {
    const TeamsChampionshipTeams* player = PlayersTeam();
    if (player == nullptr) return nullptr;
    if (roundIndex >= 0 && roundIndex < kGroupRounds) {
        for (const TeamsChampionshipTeamsList* group : Groups()) {
            for (size_t position = 0; position < group->size(); ++position) {
                // The position in the group list is what GroupOpponent pairs on; reordering a
                // group between rounds would change who meets whom.
                if ((*group)[position].get() != player) continue;
                const int opponent = GroupOpponent(roundIndex, static_cast<int>(position));
                return opponent >= 0 && opponent < static_cast<int>(group->size())
                           ? (*group)[static_cast<size_t>(opponent)].get()
                           : nullptr;
            }
        }
        return nullptr;
    }
    std::optional<Seed> seed;
    for (const Seed s : kSeedOrder) {
        if (SeedTeam(s) == player) seed = s;
    }
    // A player's team that holds no seed has no knockout opponent, and StartRace then refuses.
    if (!seed) return nullptr;
    switch (roundIndex) {
        case kQuarterFinals:
            return SeedTeam(QuarterFinalOpponent(*seed));
        case kSemiFinals:
            // The opponent is whoever won the other quarter-final of the same half; the first seed
            // of that pair is enough to ask for its winner.
            return QuarterFinalWinner(kQuarterFinalPairs[OtherPairOfHalf(*seed)].first);
        case kFinal: {
            // Any other finalist: the last found, entry 0 of groups 1 to 4 first.
            TeamsChampionshipTeams* finalist = nullptr;
            for (const Seed other : kSeedOrder) {
                TeamsChampionshipTeams* team = SeedTeam(other);
                if (team != nullptr && team != player && team->wonTournamentR2) finalist = team;
            }
            return finalist;
        }
        default:
            return nullptr;
    }
}

// Outside the group rounds the opponent is passed as null, which makes StartRace refuse, so this
// cannot start a knockout race.
bool TeamsChampionshipManager::StartChampionshipRace() {
    const bool groupRound = roundIndex >= 0 && roundIndex < kGroupRounds;
    return StartRace(groupRound ? PlayersOpponent() : nullptr, "group race");
}

bool TeamsChampionshipManager::StartKnockoutTournamentRace() {
    const bool knockoutRound = roundIndex >= kQuarterFinals && roundIndex <= kFinal;
    return StartRace(knockoutRound ? PlayersOpponent() : nullptr, "knockout race");
}

bool TeamsChampionshipManager::StartRace(TeamsChampionshipTeams* opponent, const char* what) {
    QelSceneController* loader = QelSceneController::Current();
    // A second press while the first one's track loads changes nothing.
    if (loader != nullptr && loader->IsLoading()) return false;
    const TeamsChampionshipData* data = teamschampionshipData.Get();
    TeamsChampionshipTeams* player = PlayersTeam();
    std::string refusal;
    if (data == nullptr)
        refusal = "no championship is set";
    else if (std::string problem = data->Problem(); !problem.empty())
        refusal = std::move(problem);
    else if (player == nullptr)
        refusal = "not exactly one team is the player's";
    else if (roundIndex < 0 || roundIndex > kFinal)
        refusal = "the championship is over";
    else if (opponent == nullptr || !opponent->team || !player->team)
        refusal = "the round has no opponent for the player's team";
    // The first failed check gives the reason. Past this point the player, the opponent and both
    // team assets are known to be set, which the dereferences below need.
    if (!refusal.empty()) {
        eng::Log::Error(fmt::format("Teams championship: the {} of round {} cannot start: {}", what,
                                    roundIndex, refusal));
        return false;
    }
    // Checked before the music stops and the race is set up, so a missing loader leaves both
    // alone.
    if (loader == nullptr) {
        eng::Log::Warning(QelSceneController::kNoLoaderWarning);
        return false;
    }
    if (SoundManager* sound = SoundManager::instance.Get()) sound->StopMusic();
    CreateQuickRace(*player->team, *opponent->team);
    playersTeamPointsForRound = 0;
    opponentTeamPointsForRound = 0;
    LoadScene();
    return true;
}

// Knockout rounds reuse the entries of the group rounds. With three group rounds, round 4 gives 4
// % 3 = 1, the second entry. A round outside 0 to kFinal gives entry 0.
int TeamsChampionshipManager::RoundEntryFor(int round) {
    return round >= 0 && round <= kFinal ? round % kGroupRounds : 0;
}

void TeamsChampionshipManager::LoadScene() {
    const auto& rounds = teamschampionshipRounds();
    const size_t entry = static_cast<size_t>(RoundEntryFor(roundIndex));
    const QelTrackData* track = entry < rounds.size() ? rounds[entry].trackData.Get() : nullptr;
    if (track == nullptr) {
        eng::Log::Error(
            fmt::format("Teams championship: round entry {} has no track to load", entry));
        return;
    }
    StartRoutine(LoadTrack(track->scene));
}

// The scene name is taken by value because a coroutine keeps its own copy of such a parameter,
// which stays valid after the caller has returned.
eng::Routine TeamsChampionshipManager::LoadTrack(std::string scene) {
    QelSceneController* loader = QelSceneController::Current();
    if (loader == nullptr) {
        eng::Log::Warning(QelSceneController::kNoLoaderWarning);
        co_return;
    }
    loader->LoadScene(scene);
    co_await eng::NextFrame{};
}

int TeamsChampionshipManager::GetPointsForPosition(int position) const {
    const TeamsChampionshipData* data = teamschampionshipData.Get();
    const int entries = data != nullptr ? static_cast<int>(data->championshipPoints.size()) : 0;
    // Ranks count from 1: with 10 entries, rank 1 reads index 0 and rank 10 index 9, while 0 and
    // 11 score 0. Without data the count is 0, so every rank ends here and the null pointer is not
    // read below.
    if (position < 1 || position > entries) {
        eng::Log::Warning(fmt::format(
            "The championship's points table has {} entries; finishing rank {} scores 0", entries,
            position));
        return 0;
    }
    return data->championshipPoints[static_cast<size_t>(position - 1)];
}

}  // namespace Vrek
