#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/copy_policy.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/storage/save_batch.h"
#include "game/championships/knockout_bracket.h"
#include "game/championships/teams_championship_data.h"
#include "game/championships/teams_championship_teams.h"

namespace Vrek {

// A saved championship as a continue would load it, checked.
struct SavedChampionship {
    std::array<TeamsChampionshipTeamsList, 4> groups;
    int roundIndex = 0;
    int roundsComplete = 0;
    bool knockOutStages = false;
};

// Runs a teams championship from the object "Championship", which survives scene loads: the draw
// into four groups, the group rounds with their simulated pairings, the knockout bracket, the
// player's races and the save between rounds. The hub drives it; the race scores the player's
// races through it and hands each race's team points back.
//
// One class in files by topic: teams_championship_manager.cpp (creation, draw, seeds),
// _groups.cpp (group rounds), _knockout.cpp (bracket), _races.cpp (the player's races),
// _save.cpp (saving and continuing).
class TeamsChampionshipManager : public eng::Component {
public:
    static constexpr const char* kCarrierName = "Championship";

    using Seed = KnockoutBracket::Seed;

    // The first manager; a destroyed one counts as none.
    static eng::Handle<TeamsChampionshipManager> instance;
    static TeamsChampionshipManager* Current();

    // Set by the creator in the frame it adds the component.
    eng::Handle<TeamsChampionshipData> teamschampionshipData;
    // The sixteen teams in draw order, sharing their records with the groups.
    TeamsChampionshipTeamsList teamschampionshipTeams;
    // Created empty by the draw; nothing fills or reads it.
    std::vector<TeamsChampionshipRacer> teamschampionshipRacers;
    TeamsChampionshipTeamsList teamsGroup1;
    TeamsChampionshipTeamsList teamsGroup2;
    TeamsChampionshipTeamsList teamsGroup3;
    TeamsChampionshipTeamsList teamsGroup4;
    // 0, 1, 2: group rounds; 3: quarter-finals; 4: semi-finals; 5: final; 6: after the final.
    int roundIndex = 0;
    // Carried, unused.
    std::array<int, 8> gridsIndex{0, 1, 2, 3, 4, 5, 6, 7};
    // The group numbers the draw deals out.
    std::array<int, 16> groupsIndex{0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3};
    // Points of a simulated finishing position 0 to 4; the places below score nothing.
    std::array<int, 5> racePoints{100, 40, 25, 20, 10};
    bool gridsAssigned = false;
    // The championship's difficulty flags, copied by the draw; no race reads them.
    bool isExtremeDifficulty = false;
    bool opponentsEasy = false;
    bool opponentsMedium = false;
    bool opponentsHard = false;
    // The points of the player's team and of its opponent in the latest race.
    int playersTeamPointsForRound = 0;
    int opponentTeamPointsForRound = 0;
    // Races of the player completed in this championship; raised by the race's continue.
    int roundsComplete = 0;
    // The group stage is over.
    bool knockOutStages = false;
    // Set by the creator: a demolition-derby championship.
    bool isDerbyChamps = false;

    void Awake() override;
    void Start() override;

    // The championship's rounds and rewards; empty without a championship.
    const std::vector<TeamsChampionshipRound>& teamschampionshipRounds() const;
    const std::vector<RaceRewards>& teamschampionshipRewards() const;

    // The four groups, group 1 first.
    std::array<TeamsChampionshipTeamsList*, 4> Groups();
    std::array<const TeamsChampionshipTeamsList*, 4> Groups() const;
    // The team at a seed (entry 0 or 1 of its group); null when the group is short of it.
    TeamsChampionshipTeams* SeedTeam(Seed seed) const;
    // The winner of the quarter-final of `groupWinner` (A, C, E or G) as the later rounds look it
    // up: the group winner when it holds `wonTournamentR1`, else the other team of the pair.
    TeamsChampionshipTeams* QuarterFinalWinner(Seed groupWinner) const;

    // Group rounds (teams_championship_groups.cpp).
    void SimulateRound1();
    void SimulateRound2();
    void SimulateRound3();
    // Adds each team's simulated points to its points of the current group round.
    void CalculateRoundPoints();
    // The player's pairing takes the real race's points (group rounds) or its result (knockout).
    void AddPlayersTeamsRacePoints();
    void CalculateTotalPoints();
    // Writes the pairings of rounds 1 and 2 with their points to the log.
    void ShowRound1Results() const;
    // The entry of the player's opponent in its group in a group round; -1 outside them.
    static int GroupOpponent(int roundIndex, int position);

    // Knockout (teams_championship_knockout.cpp).
    // Sorts each group by total points, highest first; level teams keep their order.
    void ReOrderGroupsForTournament();
    void TournamentRound1Simulation();
    void TournamentRound2Simulation();
    void TournamentRound3Simulation();
    // Flags the winners of the simulated pairings of the current knockout round.
    void TournamentRoundPoints();
    // The player's pairing of the current knockout round follows the real race: the player goes
    // through on more points, a tie loses.
    void KnockoutStagePlayerRaceResult();

    // The player's races (teams_championship_races.cpp). Each starts the race of the current
    // round: the two teams handed to a new quick-race context, both points 0 and the round's
    // track loading. Refused, with an error and nothing changed, unless exactly one team is the
    // player's, the round has a race and an opponent is found; while the track is loading a
    // second start does nothing.
    bool StartChampionshipRace();
    bool StartKnockoutTournamentRace();
    // Starts the routine that loads the current round's track through the scene loader.
    void LoadScene();
    // The points of finishing rank `position` (1 for the winner); 0, with a warning, for a rank
    // the points table does not reach.
    int GetPointsForPosition(int position) const;
    // The round entry whose track a round index races on: the knockout rounds race on the
    // tracks of the group rounds again; 0 for any other value.
    static int RoundEntryFor(int roundIndex);
    // The opponent of the player's team in the current round; null when there is none.
    TeamsChampionshipTeams* PlayersOpponent() const;
    // The player's team in the groups when exactly one is marked; else null.
    TeamsChampionshipTeams* PlayersTeam() const;

    // Saving and continuing (teams_championship_save.cpp).
    // Moves on a round and saves; the only way a championship is saved. True when on disk.
    // `with` holds changes that must go out in the same write (a title's prize beside the final's
    // save). They are applied after the round's own keys, so they may also delete them: a
    // championship that ends with the round leaves its prize and no save, in one write.
    bool NextRound(eng::SaveBatch with = {});
    // The `teamsName` of the first team of saved group `group` (0 to 3) as the file holds it now;
    // its registry path when that no longer resolves, empty when there is none.
    static std::string SavedLeadTeamsName(size_t group);
    // The groups and the round state, then `with`, in one write; true when on disk.
    bool SaveChampionshipData(eng::SaveBatch with = {});
    // Replaces the groups and the round state by the saved ones. Refused (false; the key and the
    // reason logged, nothing applied) when the save is damaged or not of this championship.
    bool LoadChampionshipData();
    // What LoadChampionshipData would load, read and checked without changing anything: every key
    // present and of its type; four groups of four of the championship's teams, none twice, each
    // with its racers' cars; a round index of 0 to 6 with the races driven equal to it and the
    // knockout flag from round 3 on; exactly one player's team, the one "ChampionshipTeam" names,
    // and a seed once the knockout has begun. Nullopt, with the key and the reason logged, when
    // any of it fails.
    static std::optional<SavedChampionship> ReadSavedChampionship(
        const TeamsChampionshipData& data);

private:
    struct Runtime {
        bool drawn = false;
    };

    eng::Routine DrawAtEndOfFrame();
    void EnsureDrawn();
    void Draw();
    // Gives the eight racers of a pairing the places of `order`, the first side's racers entries 0
    // to 3 and the other side's 4 to 7; each place is logged when `logged`.
    void PlacePairing(TeamsChampionshipTeams* first, TeamsChampionshipTeams* second,
                      const std::array<int, 8>& order, bool logged) const;
    void SimulateGroupRound(int round);
    bool StartRace(TeamsChampionshipTeams* opponent, const char* what);
    eng::Routine LoadTrack(std::string scene);

    eng::NotCopied<Runtime> runtime_;
};

}  // namespace Vrek
