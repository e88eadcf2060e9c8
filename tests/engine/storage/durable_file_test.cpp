/*
 * Checks that replacing a file keeps either the old or the new content, first on the file
 * functions directly and then through both stores with the write stopped at a chosen step. The
 * store tests share one order: set the fault, write, clear the fault, Restart to drop cached
 * values, then read back what reached the disk. StoreOps lets one test body run on either store,
 * and the parameter pairs a step with a store index.
 */
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "tests/engine/storage/store_fixture.h"

namespace eng::storage_test {
namespace {

namespace fs = std::filesystem;

using DurableFileTest = StoreTest;

TEST_F(DurableFileTest, ReplacesContentAndKeepsThePreviousCopy) {
    const fs::path file = dir_.Path() / "data.bin";
    EXPECT_EQ(ReadFile(file).status, FileRead::Status::Missing);
    EXPECT_EQ(Log::Captured().size(), 0u) << "a missing file is not an error";

    // The explicit length keeps all five bytes; without it the string would end at the embedded
    // NUL and hold only "a".
    const std::string binary("a\0b\nc", 5);
    ASSERT_TRUE(WriteFileDurably(file, "first"));
    EXPECT_FALSE(fs::exists(WithSuffix(file, ".bak"))) << "nothing to back up on the first write";
    ASSERT_TRUE(WriteFileDurably(file, binary));

    EXPECT_EQ(Slurp(file), binary);
    EXPECT_EQ(Slurp(WithSuffix(file, ".bak")), "first");
    EXPECT_FALSE(fs::exists(WithSuffix(file, ".tmp")));

    // A third write shows that the backup moves along by one: the file is now empty, .bak holds
    // the binary text, and "first" is no longer there.
    ASSERT_TRUE(WriteFileDurably(file, ""));
    EXPECT_EQ(Slurp(file), "") << "an empty file reads as empty, not as missing";
    EXPECT_EQ(Slurp(WithSuffix(file, ".bak")), binary);
}

TEST_F(DurableFileTest, FailedWriteIsReportedAndLeavesTheFileAlone) {
    const fs::path file = dir_.Path() / "data.bin";
    ASSERT_TRUE(WriteFileDurably(file, "good"));
    // A folder where the temp file goes makes creating it fail, even for root.
    fs::create_directory(WithSuffix(file, ".tmp"));

    const WriteResult result = WriteFileDurably(file, "new");
    EXPECT_FALSE(result.Ok());
    EXPECT_NE(result.error.find("data.bin"), std::string::npos) << result.error;
    EXPECT_EQ(Slurp(file), "good");
}

// Output written in place (a screenshot) goes only to a file, and says when it did not get there.
TEST_F(DurableFileTest, InPlaceWritesTakeOnlyAFileAndReportEveryFailure) {
    const fs::path file = dir_.Path() / "shot.png";
    const fs::path fifo = dir_.Path() / "pipe";
    // Opening a FIFO for writing normally blocks until a reader appears, so a write that did not
    // check the file type could hang here instead of failing.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directory(dir_.Path() / "folder");
    // An empty string means success; any other result is the reason for the failure.
    EXPECT_EQ(WriteFileInPlace(file, "new"), "");
    EXPECT_EQ(WriteFileInPlace(file, "over"), "");
    EXPECT_EQ(Slurp(file), "over");
    EXPECT_FALSE(fs::exists(WithSuffix(file, ".bak"))) << "no copies of a screenshot";

    struct Case {
        fs::path target;
        std::string error;
    };
    // /dev/full accepts an open and fails on writing, so the expected text shows that the target's
    // type is what refuses it. The last case has no parent folder, so it fails at the open
    // instead.
    for (const Case& c :
         {Case{fifo, "it is not a regular file"}, Case{"/dev/full", "it is not a regular file"},
          Case{dir_.Path() / "folder", "it is not a regular file"},
          Case{dir_.Path() / "no/such/folder/shot.png", "opening failed"}}) {
        SCOPED_TRACE(c.target);
        EXPECT_NE(WriteFileInPlace(c.target, "picture").find(c.error), std::string::npos);
    }
    // The file still holds "over" at this point. Writing in place keeps no older copy, so after
    // the failure neither the old nor the new picture remains.
    SetWriteErrorForTesting(ENOSPC);
    EXPECT_EQ(WriteFileInPlace(file, "full"), "writing failed: No space left on device");
    SetWriteErrorForTesting(std::nullopt);
    EXPECT_FALSE(fs::exists(file)) << "half a file is removed";
}

struct Interruption {
    WriteStep step;
    bool new_content_visible;  // the rename already happened
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Interruption; otherwise a failing case is shown as raw bytes.
void PrintTo(const Interruption& cut, std::ostream* os) {
    *os << static_cast<int>(cut.step);
}

class InterruptedWriteTest : public StoreTest,
                             public ::testing::WithParamInterface<std::tuple<Interruption, int>> {
protected:
    // Index 0 is PlayerPrefs and anything else is SaveData. CaseName repeats this mapping, so
    // change both together.
    StoreOps Store() const { return std::get<1>(GetParam()) == 0 ? PrefsOps() : SaveOps(); }
};

// A crash at any point of a write leaves a store that loads cleanly with either the old or the
// new value, and with everything saved before.
TEST_P(InterruptedWriteTest, StoreLoadsOldOrNewValueAndKeepsEverythingElse) {
    const auto [cut, store_index] = GetParam();
    const StoreOps store = Store();
    // Two completed writes come first, so the interrupted one replaces an existing file; the next
    // test covers a store that has none.
    store.set_string("kept", "earlier save");
    store.set_int("Currency", 100);

    SetWriteFaultForTesting(cut.step);
    store.set_int("Currency", 250);
    SetWriteFaultForTesting(std::nullopt);
    Restart();
    // The stopped write may log an error of its own, and the checks below are only about loading
    // and the write after it.
    Log::ClearCaptured();

    EXPECT_EQ(store.get_int("Currency"), cut.new_content_visible ? 250 : 100);
    EXPECT_EQ(store.get_string("kept"), "earlier save");
    EXPECT_FALSE(Log::Contains("damaged")) << "the store must not look broken after a crash";

    // The next write after the crash goes through and nothing is lost.
    store.set_int("Gems", 3);
    Restart();
    EXPECT_EQ(store.get_int("Gems"), 3);
    EXPECT_EQ(store.get_string("kept"), "earlier save");
    EXPECT_EQ(Log::Count(LogLevel::Error), 0);
}

TEST_P(InterruptedWriteTest, InterruptedFirstWriteLeavesAnEmptyOrNewStore) {
    const auto [cut, store_index] = GetParam();
    const StoreOps store = Store();
    SetWriteFaultForTesting(cut.step);
    store.set_int("Currency", 250);
    SetWriteFaultForTesting(std::nullopt);
    Restart();
    Log::ClearCaptured();

    // With a stop before the rename no file has its final name yet, so both stores answer with the
    // -1 that StoreOps passes as the default.
    EXPECT_EQ(store.get_int("Currency"), cut.new_content_visible ? 250 : -1);
    EXPECT_EQ(Log::Count(LogLevel::Error), 0);
}

// The step's numeric value indexes kSteps, so the names must stay in the order of WriteStep, and a
// new step needs a name here. The store suffix keeps names unique, as in "Rename_Prefs" and
// "Rename_Save".
std::string CaseName(const ::testing::TestParamInfo<std::tuple<Interruption, int>>& param) {
    static const char* const kSteps[] = {"WriteTemp", "SyncTemp", "Backup", "Rename", "SyncDir"};
    return std::string(kSteps[static_cast<size_t>(std::get<0>(param.param).step)]) +
           (std::get<1>(param.param) == 0 ? "_Prefs" : "_Save");
}

// Five steps times two stores give ten runs of each test. Only SyncDir comes after the rename, so
// it alone expects the new value.
INSTANTIATE_TEST_SUITE_P(
    EveryStep, InterruptedWriteTest,
    ::testing::Combine(::testing::Values(Interruption{WriteStep::WriteTemp, false},
                                         Interruption{WriteStep::SyncTemp, false},
                                         Interruption{WriteStep::Backup, false},
                                         Interruption{WriteStep::Rename, false},
                                         Interruption{WriteStep::SyncDir, true}),
                       ::testing::Values(0, 1)),
    CaseName);

}  // namespace
}  // namespace eng::storage_test
