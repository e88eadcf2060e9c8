/*
 * Checks that a SaveBatch takes effect as a unit, whether its commit succeeds, is refused or fails
 * while writing. RoundSave builds a batch whose values depend on the round number and ExpectRound
 * reads the same keys back, so a test can tell which batch is in force. Comparing the file's bytes
 * around a Commit covers the disk, loading right after it covers memory, and loading after Restart
 * shows what was really written.
 */
#include <cerrno>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/storage/pending_writes.h"
#include "engine/storage/save_batch.h"
#include "tests/engine/storage/store_fixture.h"

namespace eng::storage_test {
namespace {

namespace fs = std::filesystem;

struct Standing {
    std::string team;
    double points = 0;
};
// Generates the JSON conversions, which are looked up in the namespace of Standing. A field
// missing from the JSON takes its value from a default-constructed Standing.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Standing, team, points)

using SaveBatchTest = StoreTest;

// The save a round leaves: groups, round state, and a key of the round before removed.
SaveBatch RoundSave(int round) {
    SaveBatch batch;
    batch.Save("teamsGroup1", std::vector<Standing>{{"AllStars", 100.0 * round}, {"Kings", 40}})
        .Save("ChampionshipRoundIndex", round)
        .Save("ChampionshipInProgress", true)
        .DeleteKey("FirstTimeContinueChampionship");
    return batch;
}

// A failed ASSERT_EQ returns from this helper only, which keeps group[0] from being read in an
// empty vector; the calling test carries on.
void ExpectRound(int round) {
    const auto group = SaveData::Load<std::vector<Standing>>("teamsGroup1");
    ASSERT_EQ(group.size(), 2u);
    EXPECT_EQ(group[0].points, 100.0 * round);
    EXPECT_EQ(SaveData::Load<int>("ChampionshipRoundIndex", -1), round);
    EXPECT_TRUE(SaveData::Load<bool>("ChampionshipInProgress"));
    EXPECT_FALSE(SaveData::Exists("FirstTimeContinueChampionship"));
}

TEST_F(SaveBatchTest, EveryChangeGoesOutInOneWrite) {
    ASSERT_TRUE(SaveData::Save("FirstTimeContinueChampionship", true));
    ASSERT_TRUE(SaveData::Save("ChampionshipRoundIndex", 0));
    const std::string before = Slurp(SaveData::FilePath());

    SaveBatch batch = RoundSave(1);
    batch.Save("ChampionshipRoundIndex", 2);
    // RoundSave queues three saves and one delete. Saving the round index again adds a fifth
    // change instead of replacing the queued one, and the later one wins on commit.
    EXPECT_EQ(batch.Size(), 5u);
    EXPECT_TRUE(batch.Commit());
    EXPECT_EQ(batch.Size(), 0u);
    EXPECT_EQ(Slurp(WithSuffix(SaveData::FilePath(), ".bak")), before)
        << "the backup is the file before the batch: nothing was written in between";
    Restart();
    EXPECT_EQ(SaveData::Load<int>("ChampionshipRoundIndex", -1), 2) << "a later change wins";
    EXPECT_FALSE(SaveData::Exists("FirstTimeContinueChampionship"));
    EXPECT_EQ(SaveData::Load<std::vector<Standing>>("teamsGroup1").size(), 2u);
}

// A value the file could never take refuses the whole batch, in memory as on disk.
TEST_F(SaveBatchTest, OneRefusedValueRefusesTheBatch) {
    // Each case adds one bad change to a good batch and names the text its error must contain. The
    // lambdas capture nothing, so they convert to the plain function pointer.
    struct Case {
        const char* name;
        void (*spoil)(SaveBatch&);
        const char* logged;
    };
    const Case cases[] = {
        {"unloadable record",
         [](SaveBatch& b) {
             b.Save("teamsGroup2", std::vector<Standing>{{"Kings", 1e300}});
         },
         "refused a batch"},
        {"text that is not UTF-8",
         [](SaveBatch& b) { b.Save("ChampionshipTeam", std::string("\xff")); }, "not UTF-8"},
        {"a file past the size limit",
         [](SaveBatch& b) { b.Save("Huge", std::string(kMaxFileBytes, 'x')); }, "would grow past"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp runs once for the whole test, so each case has to clear the store itself.
        SaveData::DeleteAll();
        ASSERT_TRUE(SaveData::Save("FirstTimeContinueChampionship", true));
        const std::string before = Slurp(SaveData::FilePath());
        Log::ClearCaptured();

        SaveBatch batch = RoundSave(1);
        // The bad change comes last, so a commit that applied changes one at a time would already
        // have stored teamsGroup1 when it met the refusal.
        c.spoil(batch);
        EXPECT_FALSE(batch.Commit());
        EXPECT_TRUE(Log::Contains(LogLevel::Error, c.logged));
        EXPECT_EQ(Slurp(SaveData::FilePath()), before);
        EXPECT_FALSE(SaveData::Exists("teamsGroup1")) << "nothing of it is kept in memory";
        EXPECT_TRUE(SaveData::Exists("FirstTimeContinueChampionship"));
        // A good save writes the whole store from memory. Any leftover of the refused batch would
        // reach the disk here and show up after the Restart.
        EXPECT_TRUE(SaveData::Save("Currency", 5)) << "the store goes on saving";
        Restart();
        EXPECT_FALSE(SaveData::Exists("ChampionshipRoundIndex"));
    }
}

// A write that fails (a full disk, or the process dying at any step of the write) leaves the
// file as it was; the batch stays whole in memory and goes out with the next good write.
TEST_F(SaveBatchTest, AFailedWriteLeavesTheFileAndKeepsTheBatchWhole) {
    // Each case sets either a step to stop at or an error to return. The other stays nullopt,
    // which clears that setting, so the loop can always call both setters.
    struct Case {
        const char* name;
        std::optional<WriteStep> stop;
        std::optional<int> error;
    };
    // SyncDir is absent because the new file is already in place by then; the last test covers
    // that stop.
    const Case cases[] = {
        {"disk full", std::nullopt, ENOSPC},
        {"stop before the temp file", WriteStep::WriteTemp, std::nullopt},
        {"stop before its sync", WriteStep::SyncTemp, std::nullopt},
        {"stop before the backup", WriteStep::Backup, std::nullopt},
        {"stop before the rename", WriteStep::Rename, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SaveData::DeleteAll();
        ASSERT_TRUE(RoundSave(1).Commit());
        const std::string before = Slurp(SaveData::FilePath());

        SetWriteFaultForTesting(c.stop);
        SetWriteErrorForTesting(c.error);
        EXPECT_FALSE(RoundSave(2).Commit());
        SetWriteFaultForTesting(std::nullopt);
        SetWriteErrorForTesting(std::nullopt);
        EXPECT_EQ(Slurp(SaveData::FilePath()), before);
        ExpectRound(2);  // in memory, for the rest of the run

        // This saves only Currency, yet round 2 must be on disk after the Restart, because the
        // write carries every change still held in memory.
        EXPECT_TRUE(SaveData::Save("Currency", 7)) << "the next good write";
        Restart();
        ExpectRound(2);
    }
}

// The retry of failed writes takes a batch whole, without waiting for another change.
TEST_F(SaveBatchTest, AFailedBatchIsWrittenWholeByTheRetry) {
    Engine::Reset();
    ASSERT_TRUE(RoundSave(1).Commit());
    SetWriteErrorForTesting(ENOSPC);
    EXPECT_FALSE(RoundSave(2).Commit());
    SetWriteErrorForTesting(std::nullopt);
    // 25 frames of 0.1 s make 2.5 s, enough to pass the retry at 2 s even with rounding in the
    // summed frame times.
    for (int frame = 0; frame < 25; ++frame)
        Engine::Tick(0.1f);  // the retry timer's 2 s
    EXPECT_FALSE(PendingWrites::Any());
    Restart();
    ExpectRound(2);
    Engine::Reset();
}

TEST_F(SaveBatchTest, AStopAfterTheRenameHasTheWholeBatchOnDisk) {
    ASSERT_TRUE(RoundSave(1).Commit());
    SetWriteFaultForTesting(WriteStep::SyncDir);
    // The result is left unchecked, since this test is about what the disk holds. Round 3 gives
    // the first team 300 points, where the old file would give 100.
    RoundSave(3).Commit();
    SetWriteFaultForTesting(std::nullopt);
    Restart();
    ExpectRound(3);
}

}  // namespace
}  // namespace eng::storage_test
