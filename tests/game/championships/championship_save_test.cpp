/*
 * Saves, loads and deletes championships through the save file, checking the values read back as
 * well as the bytes on disk. Most tests start from SavedAfterRoundOne, which leaves round 1 saved,
 * and then save again, spoil the file or read it back. SaveData::Reset plays the part of a
 * restart, so that later reads come from the file and not from memory. The ".bak" file shows what
 * the save file held before its last write, which is how the tests prove that a group of keys went
 * out together.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/storage/durable_file.h"
#include "engine/storage/save_data_records.h"
#include "game/championships/championship_keys.h"
#include "game/championships/teams_championship_save_forms.h"
#include "tests/game/championships/championship_fixture.h"

namespace Vrek {
namespace {

namespace Key = ChampionshipKeys;

std::string FileBytes() {
    const eng::FileRead file = eng::ReadFile(eng::SaveData::FilePath());
    return file.Ok() ? file.bytes : "<none>";
}

class ChampionshipSaveTest : public testing::ChampionshipTest {
protected:
    // A championship a round in: the first group round scored, "ChampionshipTeam" saved as the
    // menu saves it, then the next round, which saves it.
    TeamsChampionshipManager& SavedAfterRoundOne(const std::string& playerTeam = "T6") {
        TeamsChampionshipManager& manager = CreateManager(playerTeam);
        eng::SaveData::Save<std::string>(Key::kTeam, playerTeam);
        manager.SimulateRound1();
        manager.CalculateRoundPoints();
        // Stands in for the result of the player's own race. It is set before
        // AddPlayersTeamsRacePoints, which takes it up, and the totals are calculated after that.
        manager.playersTeamPointsForRound = 31;
        manager.opponentTeamPointsForRound = 14;
        manager.AddPlayersTeamsRacePoints();
        manager.CalculateTotalPoints();
        // NextRound moves the round index from 0 to 1 but leaves this count alone. The two must be
        // equal in the save, or loading refuses it.
        manager.roundsComplete = 1;
        // EXPECT and not ASSERT, because ASSERT returns without a value and this function has to
        // return the manager.
        EXPECT_TRUE(manager.NextRound());
        return manager;
    }

    // Destroys the manager and makes a fresh one, as the menu's continue does.
    TeamsChampionshipManager& Continue(TeamsChampionshipManager& old, const std::string& team) {
        // The caller must not use `old` after this. The frame lets the entity go before a new
        // manager is created in its place.
        eng::Destroy(old.GetEntity());
        RunFrames(1);
        return CreateManager(team);
    }
};

TEST_F(ChampionshipSaveTest, ARoundTripBringsTheGroupsBackWithTheAssetsAndNewRacerLists) {
    TeamsChampionshipManager& saved = SavedAfterRoundOne();
    saved.teamsGroup4[1]->wonTournamentR2 = true;  // flags travel too
    ASSERT_TRUE(saved.SaveChampionshipData());
    EXPECT_TRUE(
        LogContains(fmt::format("CHECK THAT SAVED: {}", saved.teamsGroup3[0]->team->teamsName)));
    // Copies of the teams, not pointers, because Continue destroys the manager that holds the
    // originals.
    std::vector<std::vector<TeamsChampionshipTeams>> before;
    for (const auto* group : saved.Groups()) {
        before.emplace_back();
        for (const auto& team : *group)
            before.back().push_back(*team);
    }
    eng::SaveData::Reset();  // read from the file, as after a restart

    TeamsChampionshipManager& loaded = Continue(saved, "T6");
    // Not zero, so that the 0 expected below shows that loading clears the round's points.
    loaded.playersTeamPointsForRound = 5;
    ASSERT_TRUE(loaded.LoadChampionshipData());
    EXPECT_EQ(loaded.roundIndex, 1);
    EXPECT_EQ(loaded.roundsComplete, 1);
    EXPECT_FALSE(loaded.knockOutStages);
    EXPECT_EQ(loaded.playersTeamPointsForRound, 0);
    EXPECT_EQ(loaded.opponentTeamPointsForRound, 0);
    const auto groups = loaded.Groups();
    for (size_t g = 0; g < 4; ++g) {
        ASSERT_EQ(groups[g]->size(), 4u);
        for (size_t i = 0; i < 4; ++i) {
            const TeamsChampionshipTeams& now = *(*groups[g])[i];
            const TeamsChampionshipTeams& then = before[g][i];
            EXPECT_EQ(now.team.Get(), then.team.Get()) << "the very asset in memory";
            EXPECT_EQ(now.totalTeamsPoints, then.totalTeamsPoints);
            EXPECT_EQ(now.teamsPointsR1, then.teamsPointsR1);
            EXPECT_EQ(now.wonTournamentR2, then.wonTournamentR2);
            EXPECT_EQ(now.isPlayer, then.isPlayer);
            EXPECT_FALSE(now.teamsRacers.IsAssetsList()) << "racer records of its own";
            ASSERT_EQ(now.teamsRacers.size(), 4u);
            for (size_t k = 0; k < 4; ++k) {
                EXPECT_EQ(now.teamsRacers[k].vehicle, then.teamsRacers[k].vehicle);
                EXPECT_EQ(now.teamsRacers[k].finishPos, then.teamsRacers[k].finishPos);
                EXPECT_EQ(now.teamsRacers[k].name, then.teamsRacers[k].name);
            }
        }
    }
    // A fresh manager stands at round 0 and the save at round 1, so the two lines show the index
    // on either side of the load.
    EXPECT_TRUE(LogContains("THIS IS THE ROUND BEFORE BACKUP: 0"));
    EXPECT_TRUE(LogContains("LOADED THIS ROUND FROM BACKUP: 1"));
    EXPECT_TRUE(LogContains(
        fmt::format("LOADED THIS TEAM FROM SAVE: {}", loaded.teamsGroup2[0]->team->teamsName)));
    // The next round's simulation writes into the loaded racers, not the assets.
    const int assetPlace = loaded.teamsGroup1[0]->team->teamschampionshipRacers[0].finishPos;
    // Picks a place that differs from the asset's: 6 when the asset holds 7, otherwise 7. A list
    // shared with the asset would then change the asset's value too, and the next check would
    // fail.
    loaded.teamsGroup1[0]->teamsRacers[0].finishPos = assetPlace == 7 ? 6 : 7;
    EXPECT_EQ(loaded.teamsGroup1[0]->team->teamschampionshipRacers[0].finishPos, assetPlace);
    EXPECT_EQ(loaded.teamschampionshipTeams.size(), 16u) << "the draw's list stays as drawn";
}

TEST_F(ChampionshipSaveTest, TheNineKeysAreOneWrite) {
    TeamsChampionshipManager& manager = SavedAfterRoundOne();
    manager.isDerbyChamps = true;
    const std::string before = FileBytes();
    ASSERT_TRUE(manager.NextRound());
    const eng::FileRead backup = eng::ReadFile(eng::WithSuffix(eng::SaveData::FilePath(), ".bak"));
    // The backup holds the file as it was before the last write. Had the keys gone out in two
    // writes, it would hold the state between them and differ from `before`.
    EXPECT_EQ(backup.bytes, before) << "nothing was written between the nine keys";
    EXPECT_EQ(eng::SaveData::Load<int>(Key::kRoundIndex), 2);
    // NextRound advances only the index, so the count of completed rounds is still 1 while the
    // index is 2.
    EXPECT_EQ(eng::SaveData::Load<int>(Key::kRoundsComplete), 1);
    EXPECT_TRUE(eng::SaveData::Load<bool>(Key::kInProgress));
    EXPECT_FALSE(eng::SaveData::Load<bool>(Key::kKnockoutStages));
    EXPECT_TRUE(eng::SaveData::Load<bool>(Key::kIsDerby));
    manager.roundIndex = 2;
    // Goes from index 2 to 3, the first knockout round, which is what turns the knockout flag on.
    ASSERT_TRUE(manager.NextRound());
    EXPECT_TRUE(manager.knockOutStages);
    EXPECT_TRUE(eng::SaveData::Load<bool>(Key::kKnockoutStages));
}

// A title's prize goes out in the same write as the final's save.
TEST_F(ChampionshipSaveTest, OtherChangesGoInTheSameWrite) {
    TeamsChampionshipManager& manager = SavedAfterRoundOne();
    const std::string before = FileBytes();
    eng::SaveBatch prize;
    prize.Save(Key::kNumberTeamsChampsWins, 1.0f).Save<std::string>(Key::kWonName, "Test Champs");
    // The batch is moved in and is not to be used afterwards. NextRound adds its own keys to the
    // same write, which the backup check below confirms.
    ASSERT_TRUE(manager.NextRound(std::move(prize)));
    const eng::FileRead backup = eng::ReadFile(eng::WithSuffix(eng::SaveData::FilePath(), ".bak"));
    EXPECT_EQ(backup.bytes, before);
    EXPECT_EQ(eng::SaveData::Load<std::string>(Key::kWonName), "Test Champs");
    EXPECT_EQ(eng::SaveData::Load<int>(Key::kRoundIndex), 2);
}

TEST_F(ChampionshipSaveTest, AFailedSaveLeavesTheFileAndSaysSo) {
    TeamsChampionshipManager& manager = SavedAfterRoundOne();
    const std::string before = FileBytes();
    // Makes writes fail as if the disk were full. It is cleared right after the call, so that only
    // this one save is affected.
    eng::SetWriteErrorForTesting(ENOSPC);
    EXPECT_FALSE(manager.NextRound());
    eng::SetWriteErrorForTesting(std::nullopt);
    EXPECT_EQ(FileBytes(), before);
    EXPECT_TRUE(LogContains(eng::LogLevel::Warning, "round 2 is not saved"));
    // Drops what is held in memory, so the index read next is the one in the file: still 1,
    // although the manager was moving to round 2.
    eng::SaveData::Reset();
    EXPECT_EQ(eng::SaveData::Load<int>(Key::kRoundIndex), 1) << "the round before, whole";
}

// Every key of a championship, then each list: exactly its keys go, in order, with its line;
// the count of titles stays whatever happens.
TEST_F(ChampionshipSaveTest, DeleteLists) {
    struct Case {
        const char* name;
        bool (*remove)();
        std::vector<std::string_view> gone;
        const char* line;
    };
    const Case cases[] = {
        {"new",
         Key::DeleteForNewChampionship,
         {Key::kNewChampionshipDeletes.begin(), Key::kNewChampionshipDeletes.end()},
         "DELETED CHAMPIONSHIPTEAM 2"},
        {"lost",
         Key::DeleteLostChampionship,
         {Key::kLostChampionshipDeletes.begin(), Key::kLostChampionshipDeletes.end()},
         "DELETED CHAMPIONSHIPTEAM 1"},
        {"won",
         Key::DeleteWonChampionship,
         {Key::kWonChampionshipDeletes.begin(), Key::kWonChampionshipDeletes.end()},
         "DELETED CHAMPIONSHIPTEAM 1"},
    };
    // The sizes are fixed here so that a key added to or dropped from a list has to be a
    // deliberate change. Only the list for a won championship ends with the name of the title won.
    EXPECT_EQ(cases[0].gone.size(), 10u);
    EXPECT_EQ(cases[1].gone.size(), 13u);
    EXPECT_EQ(cases[2].gone.size(), 14u);
    EXPECT_EQ(cases[2].gone.back(), Key::kWonName);
    const auto& all = Key::kAll;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.gone.front(), Key::kInProgress) << "nothing is left to continue first";
        // Writes every key again for each case, since the case before has deleted some. A key
        // missing afterwards was therefore deleted by this case.
        for (const std::string_view key : all)
            ASSERT_TRUE(eng::SaveData::Save(key, 1));
        eng::Log::ClearCaptured();
        EXPECT_TRUE(c.remove());
        EXPECT_TRUE(LogContains(eng::LogLevel::Info, c.line));
        for (const std::string_view key : all) {
            const bool listed = std::find(c.gone.begin(), c.gone.end(), key) != c.gone.end();
            // Checks both ways: a listed key must be gone and any other must still be there.
            EXPECT_EQ(eng::SaveData::Exists(key), !listed) << key;
        }
        EXPECT_TRUE(eng::SaveData::Exists(Key::kNumberTeamsChampsWins));
    }
}

// Damaged or foreign saves are refused before anything is applied, and the file is left as it
// is; the log names the key and what is wrong with it.
TEST_F(ChampionshipSaveTest, DamagedSavesAreRefusedAndNothingIsApplied) {
    using Groups = std::vector<std::vector<SavedChampionshipTeam>>;
    struct Case {
        const char* name;
        std::function<void(Groups&)> spoil;  // of the saved groups, written back when changed
        std::function<void()> alsoSpoil;     // other keys
        const char* logged;
    };
    // Names a team that exists as an asset, made below, but is not in the championship's list.
    // That is a different refusal from a path at which no team is found.
    auto other = [](Groups& g) { g[1][2].team = "Teams/Test/Elsewhere"; };
    const Case cases[] = {
        {"missing key", nullptr, [] { eng::SaveData::DeleteKey(Key::kTeamsGroups[2]); },
         "\"teamsGroup3\" is missing"},
        {"wrong type", nullptr, [] { eng::SaveData::Save(Key::kRoundIndex, std::string("1")); },
         "\"ChampionshipRoundIndex\" is not a whole number"},
        {"groups not a list of teams", nullptr,
         [] {
             // A proper list, but of numbers, so it is the entries that fail to read as teams.
             eng::SaveData::Save(Key::kTeamsGroups[0], std::vector<int>{1, 2});
         },
         "\"teamsGroup1\" is not a list of teams"},
        {"unknown team", [](Groups& g) { g[2][1].team = "Teams/Test/Nobody"; }, nullptr,
         "is no team of the game"},
        {"foreign team", other, nullptr, "does not play in 'Test Champs'"},
        {"a path that leaves the registry", [](Groups& g) { g[0][0].team = "../../etc/passwd"; },
         nullptr, "is no team of the game"},
        {"a team twice", [](Groups& g) { g[3][3] = g[0][1]; }, nullptr, "in the groups twice"},
        {"three-team group", [](Groups& g) { g[1].pop_back(); }, nullptr,
         "\"teamsGroup2\" holds 3 teams, not 4"},
        {"a car that is gone", [](Groups& g) { g[0][2].teamsRacers[1].vehicle = {}; }, nullptr,
         "drives no car of the game"},
        {"three racers", [](Groups& g) { g[2][0].teamsRacers.pop_back(); }, nullptr,
         "has 3 racers, not 4"},
        {"two players",
         [](Groups& g) {
             // Marks all four teams of the last group, so more than one team claims to be the
             // player's.
             for (auto& team : g[3])
                 team.isPlayer = true;
         },
         nullptr, "as the player's"},
        {"index 9", nullptr,
         [] {
             // Both counters get 9, so they still agree and the refusal comes from the range and
             // not from the counters being apart.
             eng::SaveData::Save(Key::kRoundIndex, 9);
             eng::SaveData::Save(Key::kRoundsComplete, 9);
         },
         "is 9, not a round of 0 to 6"},
        {"counters apart", nullptr, [] { eng::SaveData::Save(Key::kRoundsComplete, 2); },
         "\"ChampionshipRoundsComplete\" is 2"},
        {"knockout flag in the groups", nullptr,
         [] { eng::SaveData::Save(Key::kKnockoutStages, true); },
         "\"ChampionshipKnockoutStages\" is true in round 1"},
        {"another team named", nullptr, [] { eng::SaveData::Save<std::string>(Key::kTeam, "T2"); },
         "the save names 'T2'"},
    };
    MakeTeam("Elsewhere");
    TeamsChampionshipManager& manager = SavedAfterRoundOne();
    const std::string good = FileBytes();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts the sound file back first, so each case carries only its own damage.
        ASSERT_TRUE(eng::SaveData::WriteAllBytes(std::vector<uint8_t>(good.begin(), good.end())));
        if (c.spoil) {
            Groups groups;
            for (const auto key : Key::kTeamsGroups)
                groups.push_back(eng::SaveData::Load<std::vector<SavedChampionshipTeam>>(key));
            // The groups are changed as records and saved through the store, so the file itself
            // stays well formed and only its content is wrong.
            c.spoil(groups);
            for (size_t g = 0; g < 4; ++g)
                ASSERT_TRUE(eng::SaveData::Save(Key::kTeamsGroups[g], groups[g]));
        }
        if (c.alsoSpoil) c.alsoSpoil();
        const std::string spoiled = FileBytes();
        // Kept for comparison: the manager's first group must still hold the same teams after the
        // refused load.
        const TeamsChampionshipTeamsList group1 = manager.teamsGroup1;
        // The sound save holds 1 in both counters, so a load that applied even part of it would
        // show against these 4s.
        manager.roundIndex = 4;
        manager.roundsComplete = 4;
        eng::Log::ClearCaptured();

        EXPECT_FALSE(manager.LoadChampionshipData());
        EXPECT_TRUE(LogContains(eng::LogLevel::Error, c.logged));
        EXPECT_TRUE(LogContains(eng::LogLevel::Error, "cannot be continued"));
        EXPECT_EQ(manager.roundIndex, 4) << "nothing applied";
        EXPECT_EQ(manager.roundsComplete, 4);
        EXPECT_EQ(manager.teamsGroup1, group1);
        EXPECT_EQ(FileBytes(), spoiled) << "the file is left as it is";
        // Reading without applying refuses the same saves, with an empty result.
        EXPECT_FALSE(TeamsChampionshipManager::ReadSavedChampionship(*data_).has_value());
    }
}

TEST_F(ChampionshipSaveTest, InTheKnockoutThePlayerMustBeASeed) {
    TeamsChampionshipManager& manager = CreateManager("T6");
    eng::SaveData::Save<std::string>(Key::kTeam, "T6");
    const auto [group, position] = PlaceOf(manager, manager.PlayersTeam());
    // NextRound takes the index to 3, the first knockout round, where it equals the three
    // completed rounds. The counters are then in order and only the team's place can be at fault.
    manager.roundIndex = 2;
    manager.roundsComplete = 3;
    auto& list = *manager.Groups()[static_cast<size_t>(group)];
    // Puts the player's team last in its group; if it is there already, the swap changes nothing.
    std::swap(list[static_cast<size_t>(position)], list[3]);
    ASSERT_TRUE(manager.NextRound());
    // Saving does not check the place, so NextRound succeeds and the refusal comes when the save
    // is read.
    EXPECT_FALSE(TeamsChampionshipManager::ReadSavedChampionship(*data_).has_value());
    EXPECT_TRUE(LogContains(eng::LogLevel::Error, "player's team at entry 3 in the knockout"));
    std::swap(list[0], list[3]);
    // Saves again without moving on, so the index stays 3 and the team's place is the only
    // difference from the refused save.
    ASSERT_TRUE(manager.SaveChampionshipData());
    const auto saved = TeamsChampionshipManager::ReadSavedChampionship(*data_);
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->roundIndex, 3);
    EXPECT_TRUE(saved->knockOutStages);
}

// A child saves round after round and is killed at a random moment, a hundred times; each
// restart finds one whole save: one round's groups beside that round's state, never a mix.
TEST_F(ChampionshipSaveTest, KilledAtAnyMomentAWholeSaveRemains) {
    TeamsChampionshipManager& manager = CreateManager("T6");
    eng::SaveData::Save<std::string>(Key::kTeam, "T6");
    const auto [group, position] = PlaceOf(manager, manager.PlayersTeam());
    // Moves the player's team to the front of its group, because a save in a knockout round is
    // refused when that team is at the last entry.
    std::swap((*manager.Groups()[static_cast<size_t>(group)])[static_cast<size_t>(position)],
              (*manager.Groups()[static_cast<size_t>(group)])[0]);
    // Save n: every team's points n, round index n % 6 + 1 with the races equal to it.
    const auto saveRound = [&manager](int n) {
        // The groups hold these same team objects, so the points set here reach the saved groups.
        for (const auto& team : manager.teamschampionshipTeams)
            team->totalTeamsPoints = n;
        // For n = 10 the index is set to 4 and the races to 5, and NextRound then saves index 5,
        // which equals the races.
        manager.roundIndex = n % 6;
        manager.roundsComplete = manager.roundIndex + 1;
        // The rounds wrap around: after n = 5 the index starts at 0 again, so the flag has to be
        // turned off as well as on.
        manager.knockOutStages = manager.roundIndex > 2;
        return manager.NextRound();
    };
    // There must be a whole save before the first kill, as a child may die before it has written
    // anything.
    ASSERT_TRUE(saveRound(0));
    // A fixed seed repeats the same waits in each run, though where a kill lands still depends on
    // how the processes are scheduled.
    std::mt19937 random(2024);
    int start = 1;
    for (int kill = 0; kill < 100; ++kill) {
        // The child works on its own copy of the manager, so the parent learns of its saves only
        // through the file.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Has no end on purpose: the child must never reach the parent's checks below, and
            // only the kill stops it.
            for (int n = start;; ++n)
                saveRound(n);
        }
        ::usleep(std::uniform_int_distribution<useconds_t>(0, 15000)(random));
        ::kill(child, SIGKILL);
        // Waiting makes sure that the child is gone, and can write no more, before the file is
        // read.
        int status = 0;
        ::waitpid(child, &status, 0);

        // The parent still has earlier values in memory; without this it would not see what the
        // child wrote.
        eng::SaveData::Reset();
        const auto saved = TeamsChampionshipManager::ReadSavedChampionship(*data_);
        ASSERT_TRUE(saved.has_value()) << "after kill " << kill;
        // Any one team tells which save this is. The other teams must have the same points and the
        // round index must fit them, so a mix of two saves fails: n = 8 goes with index 3.
        const int n = saved->groups[0][0]->totalTeamsPoints;
        for (const auto& list : saved->groups) {
            for (const auto& team : list)
                ASSERT_EQ(team->totalTeamsPoints, n) << "after kill " << kill;
        }
        EXPECT_EQ(saved->roundIndex, n % 6 + 1) << "after kill " << kill;
        // The next child carries on after the save that was found, so a higher number means a
        // later save.
        start = n + 1;
    }
    // The save made before the loop has n = 0 and leaves start at 1. More than 2 means that a save
    // with n of at least 2 was found, so the kills did not simply hit children that had written
    // nothing.
    EXPECT_GT(start, 2) << "the children got saves through between the kills";
}

}  // namespace
}  // namespace Vrek
