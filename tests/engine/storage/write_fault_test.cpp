#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/storage/pending_writes.h"
#include "tests/engine/storage/store_fixture.h"
#include "tests/engine/storage/unprivileged.h"

namespace eng::storage_test {
namespace {

namespace fs = std::filesystem;

// Holds a fault in place for as long as it lives.
using Fault = std::shared_ptr<void>;

// A shared_ptr built with a deleter calls it even for a null pointer, once the last copy is gone,
// so undo runs exactly once.
Fault Hold(std::function<void()> undo) {
    return Fault(nullptr, [undo = std::move(undo)](void*) { undo(); });
}

// Writes past `bytes` fail with EFBIG (the signal the kernel sends with it is ignored meanwhile).
Fault FileSizeLimit(rlim_t bytes) {
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    const auto previous = ::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    // Just the soft limit is lowered; the hard limit stays, so the undo can raise it again without
    // privileges.
    limited.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limited);
    // The limit goes back first: if the old signal action came back earlier, a large write in
    // between could still end the process.
    return Hold([saved, previous] {
        ::setrlimit(RLIMIT_FSIZE, &saved);
        ::signal(SIGXFSZ, previous);
    });
}

Fault ReadOnlyFolder(const fs::path& folder) {
    // The undo lambda shares ownership, so the capabilities stay dropped while the fault is held
    // and return after the chmod. A shared_ptr is needed because std::function requires a copyable
    // target and Unprivileged cannot be copied.
    auto unprivileged = std::make_shared<Unprivileged>();
    ::chmod(folder.c_str(), 0500);
    return Hold([folder, unprivileged] { ::chmod(folder.c_str(), 0700); });
}

// The data folder's path leads through a regular file.
Fault FileForFolder(const fs::path& folder) {
    const fs::path blocker = folder / "not-a-folder";
    std::ofstream(blocker) << "x";
    // Creating anything below a regular file fails with ENOTDIR, whose message is the reason
    // expected in the log.
    Paths::SetDataDir(blocker / "data");
    return Hold([folder] { Paths::SetDataDir(folder); });
}

struct WriteFault {
    std::string name;
    std::string reason;  // in the logged error
    std::function<Fault(const fs::path& folder)> apply;
};

void PrintTo(const WriteFault& fault, std::ostream* os) {
    *os << fault.name;
}

const WriteFault kFaults[] = {
    {"NoSpace", "No space left on device",
     [](const fs::path&) {
         SetWriteErrorForTesting(ENOSPC);
         return Hold([] { SetWriteErrorForTesting(std::nullopt); });
     }},
    {"FileSizeLimit", "too large", [](const fs::path&) { return FileSizeLimit(4096); }},
    {"ReadOnlyFolder", "Permission denied", ReadOnlyFolder},
    {"FileWhereTheFolderShouldBe", "Not a directory", FileForFolder},
};

class WriteFaultTest : public StoreTest,
                       public ::testing::WithParamInterface<std::tuple<WriteFault, int>> {
protected:
    StoreOps Store() const { return std::get<1>(GetParam()) == 0 ? PrefsOps() : SaveOps(); }
};

// Makes the store larger than the one-block file size limit; the other faults do not care.
const std::string kLargeName(8000, 'n');

TEST_P(WriteFaultTest, EveryChangeReportsTheFailureAndTheDiskKeepsTheOldData) {
    const WriteFault& fault = std::get<0>(GetParam());
    const StoreOps store = Store();
    ASSERT_TRUE(store.set_string("PlayerName", kLargeName));
    ASSERT_TRUE(store.set_int("Currency", 42));
    const fs::path file = store.file();
    const std::string before = Slurp(file);
    Log::ClearCaptured();
    {
        const Fault held = fault.apply(dir_.Path());
        // Seven sets here, then the string and the remove, make nine failures, yet one error line
        // is expected for the file.
        for (int value = 43; value < 50; ++value)
            EXPECT_FALSE(store.set_int("Currency", value));
        EXPECT_FALSE(store.set_string("PlayerTeam", "AllStars"));
        EXPECT_FALSE(store.remove("Currency"));
        EXPECT_EQ(ErrorsMentioning(file.filename().string()), 1) << "one failure, one line";
        EXPECT_TRUE(Log::Contains(LogLevel::Error, fault.reason));
    }
    EXPECT_EQ(Slurp(file), before);
    EXPECT_FALSE(fs::exists(WithSuffix(file, ".tmp"))) << "nothing half-written is left";
    // Throws away whatever the failed calls left in memory, so 42 has to come from the file.
    Restart();
    EXPECT_EQ(store.get_int("Currency"), 42);
    EXPECT_EQ(store.get_string("PlayerName"), kLargeName);
}

// Runs frames of 0.1 s for `seconds` of real time.
void RunSeconds(float seconds) {
    for (float t = 0; t < seconds - 1e-4f; t += 0.1f)
        Engine::Tick(0.1f);
}

// What failed to write is written again once the fault is gone, whichever call made the change:
// by the retry timer, at the next scene, or at the game's exit; an exit while the fault lasts says
// the change is lost.
TEST_P(WriteFaultTest, AChangeThatFailedIsWrittenOnceTheFaultIsGone) {
    const WriteFault& fault = std::get<0>(GetParam());
    // Another data folder is another store: nothing of this one is written there.
    if (fault.name == "FileWhereTheFolderShouldBe") GTEST_SKIP();
    const StoreOps store = Store();
    enum class Then { Timer, SceneChange, Exit, ExitDuringTheFault };
    for (const Then then : {Then::Timer, Then::SceneChange, Then::Exit, Then::ExitDuringTheFault}) {
        SCOPED_TRACE(static_cast<int>(then));
        Engine::Reset();
        SceneManager::Register("Next", -1, [](Scene&) {});
        Restart();
        ASSERT_TRUE(store.set_string("PlayerName", kLargeName));
        ASSERT_TRUE(store.set_int("Currency", 1));
        ASSERT_TRUE(store.set_int("Laps", 3));
        Log::ClearCaptured();
        {
            const Fault held = fault.apply(dir_.Path());
            EXPECT_FALSE(store.set_int("Currency", 2));
            EXPECT_FALSE(store.remove("Laps"));
            RunSeconds(3);  // the timer tried at 2 s, in vain; its next try is at 4 s
            EXPECT_TRUE(PendingWrites::Any());
            if (then == Then::ExitDuringTheFault) {
                EXPECT_FALSE(PendingWrites::FlushAtExit());
                EXPECT_EQ(ErrorsMentioning("could not be written before the game stopped"), 1);
                EXPECT_TRUE(Log::Contains(LogLevel::Error, fault.reason));
            }
        }
        switch (then) {
            case Then::Timer:
                RunSeconds(0.5f);
                EXPECT_TRUE(PendingWrites::Any());
                RunSeconds(0.6f);
                break;
            case Then::SceneChange:
                SceneManager::LoadScene("Next");
                Engine::Tick(0.1f);
                break;
            case Then::Exit:
                EXPECT_TRUE(PendingWrites::FlushAtExit());
                break;
            case Then::ExitDuringTheFault:
                continue;
        }
        EXPECT_FALSE(PendingWrites::Any());
        EXPECT_EQ(ErrorsMentioning(store.file().filename().string()), 1) << "the first failure";
        EXPECT_TRUE(Log::Contains(LogLevel::Info, "is saved again"));
        Restart();
        EXPECT_EQ(store.get_int("Currency"), 2);
        EXPECT_FALSE(store.has("Laps"));
    }
    Engine::Reset();
}

INSTANTIATE_TEST_SUITE_P(EveryFault, WriteFaultTest,
                         ::testing::Combine(::testing::ValuesIn(kFaults), ::testing::Values(0, 1)),
                         [](const auto& p) {
                             return std::get<0>(p.param).name +
                                    (std::get<1>(p.param) == 0 ? "_Prefs" : "_Save");
                         });

using StoreWriteTest = StoreTest;

TEST_F(StoreWriteTest, WritesAfterAFailureSayTheStoreIsSavedAgain) {
    ASSERT_TRUE(PlayerPrefs::SetInt("Laps", 3));
    SetWriteErrorForTesting(ENOSPC);
    // The failed set keeps 4 in memory; writing Opponents later puts out the whole store, Laps
    // included.
    EXPECT_FALSE(PlayerPrefs::SetInt("Laps", 4));
    EXPECT_FALSE(PlayerPrefs::Save());
    SetWriteErrorForTesting(std::nullopt);
    EXPECT_TRUE(PlayerPrefs::SetInt("Opponents", 7));
    EXPECT_TRUE(Log::Contains(LogLevel::Info, "prefs.json is saved again"));
    Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("Laps"), 4) << "the failed change went out with the next write";
}

// A link planted at a name the write uses must not carry the write out of the data folder.
TEST_F(StoreWriteTest, PlantedLinksAreNeverWrittenThrough) {
    testing::TempDir outside;
    const fs::path target = outside.Path() / "victim";
    struct Case {
        std::string suffix;
        bool refused;  // false: the name is replaced, the link is not followed
    };
    // The refused cases leave 1 on disk, while the .bak case stores 2 because the link itself is
    // replaced.
    for (const Case& c : {Case{".tmp", true}, Case{".bak.tmp", true}, Case{".bak", false}}) {
        SCOPED_TRACE(c.suffix);
        std::ofstream(target) << "outside";
        ASSERT_TRUE(SaveData::Save("Currency", 1));
        const fs::path link = WithSuffix(SaveData::FilePath(), c.suffix);
        // An earlier save may have left a real file at this name, and create_symlink fails if the
        // name exists.
        fs::remove(link);
        fs::create_symlink(target, link);

        EXPECT_EQ(SaveData::Save("Currency", 2), !c.refused);
        EXPECT_EQ(Slurp(target), "outside");
        if (c.refused) {
            EXPECT_TRUE(Log::Contains(LogLevel::Error, "is in the way"));
            EXPECT_TRUE(fs::is_symlink(link)) << "what is not ours is left alone";
            // Clears the way for the next case, whose first Save must succeed.
            fs::remove(link);
        }
        Restart();
        EXPECT_EQ(SaveData::Load<int>("Currency"), c.refused ? 1 : 2);
    }
}

TEST_F(StoreWriteTest, AFailedBackupStepKeepsTheOldBackupWhole) {
    ASSERT_TRUE(SaveData::Save("Currency", 1));
    ASSERT_TRUE(SaveData::Save("Currency", 2));
    const fs::path bak = WithSuffix(SaveData::FilePath(), ".bak");
    const std::string backup = Slurp(bak);
    // A directory takes the name the new backup would be written to, so the backup step fails. The
    // main file is then not replaced either, which is why 2 is loaded after the restart.
    fs::create_directory(WithSuffix(bak, ".tmp"));

    EXPECT_FALSE(SaveData::Save("Currency", 3));
    EXPECT_EQ(Slurp(bak), backup);
    fs::remove(WithSuffix(bak, ".tmp"));
    Restart();
    EXPECT_EQ(SaveData::Load<int>("Currency"), 2);
}

// A value that could never be loaded again is refused before it reaches the disk.
TEST_F(StoreWriteTest, ChangesPastTheLimitsAreRefusedAndUndone) {
    ASSERT_TRUE(SaveData::Save("Currency", 5));
    const std::string before = Slurp(SaveData::FilePath());
    // The text alone is kMaxFileBytes long, so with its key around it the file must exceed the
    // limit. Unlike the failed Laps write, this change is not kept for a later write.
    EXPECT_FALSE(SaveData::Save("huge", std::string(kMaxFileBytes, 'x')));
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "would grow past"));
    EXPECT_FALSE(SaveData::Exists("huge")) << "undone in memory too, so later writes go through";
    EXPECT_EQ(Slurp(SaveData::FilePath()), before);
    EXPECT_TRUE(SaveData::Save("Currency", 6));
}

}  // namespace
}  // namespace eng::storage_test
