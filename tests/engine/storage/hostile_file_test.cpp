/*
 * Feeds the stores files and values that normal saving would not produce and checks that they
 * answer with defaults, log messages and untouched data. Damaged content is set aside under a new
 * name and the store carries on, whereas a file that merely cannot be read blocks saving until the
 * next start. A third group wraps misfitting values in a sound file, which gets them past the file
 * checks and on to the typed loads. Most tests plant a file first and then trigger loading with an
 * ordinary read.
 */
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/storage/store_file.h"
#include "tests/engine/storage/store_fixture.h"
#include "tests/engine/storage/unprivileged.h"

namespace eng::storage_test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A save file whose values nest `depth` levels deep, with a checksum that would match: only the
// nesting limit stands between it and a recursive walk.
std::string DeepSaveFile(int depth) {
    // A depth of 2 gives "[[]]". The brackets balance, so the text is well-formed JSON and only
    // its depth is at fault.
    const std::string nested = std::string(depth, '[') + std::string(depth, ']');
    return R"({"store":"save","version":1,"checksum":"0","values":{"k":{"type":"int[]","value":)" +
           nested + "}}}";
}

std::vector<uint8_t> Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

// A sound save file holding `values` exactly as given, as a cloud restore could hand over.
std::string SaveFileOf(const json& values) {
    std::string out;
    // Serialize reports a problem as text and success as an empty string. Using the real writer
    // gives the file a correct header and checksum.
    const std::string problem = detail::StoreFile("SaveData", "save", "x").Serialize(values, out);
    EXPECT_EQ(problem, "");
    return out;
}

using HostileFileTest = StoreTest;

TEST_F(HostileFileTest, DeeplyNestedFileAndBackupAreRefusedWithoutACrash) {
    const std::string deep = DeepSaveFile(100000);
    const fs::path file = SaveData::FilePath();
    Overwrite(file, deep);
    // The backup gets the same content; a good one would be loaded instead and hide how the store
    // starts with nothing.
    Overwrite(WithSuffix(file, ".bak"), deep);

    EXPECT_EQ(SaveData::Load("Currency", -1), -1);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "nests deeper than"));
    EXPECT_EQ(Slurp(WithSuffix(file, ".corrupt")), deep);
    EXPECT_EQ(Slurp(WithSuffix(file, ".bak.corrupt")), deep);
    EXPECT_TRUE(SaveData::Save("Currency", 7));

    Log::ClearCaptured();
    // Bytes handed in by the caller meet the same limit as a file on disk. The refusal must leave
    // the 7 saved above in place, which the restart and load below confirm.
    EXPECT_FALSE(SaveData::WriteAllBytes(Bytes(deep)));
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "nests deeper than"));
    Restart();
    EXPECT_EQ(SaveData::Load<int>("Currency"), 7);
}

TEST_F(HostileFileTest, OversizedFileIsRefusedUnread) {
    const fs::path file = dir_.Path() / "prefs.json";
    // One byte over the limit. The brackets would also fail as JSON, so the "larger than" message
    // shows that the size was what stopped it.
    Overwrite(file, std::string(kMaxFileBytes + 1, '['));
    EXPECT_EQ(PlayerPrefs::GetInt("Laps", -1), -1);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "larger than"));
    // Compares sizes only, so the test need not load the large file again.
    EXPECT_EQ(fs::file_size(WithSuffix(file, ".corrupt")), kMaxFileBytes + 1);
}

TEST_F(HostileFileTest, EveryDamagedFileKeepsANameOfItsOwn) {
    const fs::path file = SaveData::FilePath();
    for (const std::string damage : {"first damage", "second damage", "third damage"}) {
        // Each round needs a sound file to damage and a restart after it, so that the load below
        // reads the disk and not the value in memory.
        ASSERT_TRUE(SaveData::Save("Currency", 1));
        Restart();
        Overwrite(file, damage);
        // Called only for its effect: loading finds the damage and moves the file aside. The name
        // must be free each time, hence .corrupt, .corrupt.2 and .corrupt.3.
        SaveData::Load<int>("Currency");
        Restart();
    }
    EXPECT_EQ(Slurp(WithSuffix(file, ".corrupt")), "first damage");
    EXPECT_EQ(Slurp(WithSuffix(file, ".corrupt.2")), "second damage");
    EXPECT_EQ(Slurp(WithSuffix(file, ".corrupt.3")), "third damage");
}

// A way to make a store's files unreadable, paired with its own undo so that the test can check
// them afterwards.
struct Unreadable {
    std::string name;
    // Makes a good file (or its backup) unreadable; the returned step undoes it.
    std::function<std::function<void()>(const fs::path& file)> apply;
};

void PrintTo(const Unreadable& u, std::ostream* os) {
    *os << u.name;
}

std::function<void()> NoPermission(const fs::path& path) {
    ::chmod(path.c_str(), 0);
    // The path is captured by value because the undo step runs after this function has returned.
    return [path] { ::chmod(path.c_str(), 0600); };
}

const Unreadable kUnreadable[] = {
    {"FileWithoutPermission", [](const fs::path& file) { return NoPermission(file); }},
    {"BackupWithoutPermissionFileMissing",
     [](const fs::path& file) {
         // With the file out of the way the store has to turn to the backup, which it then cannot
         // open. This must not count as having no data.
         const fs::path aside = WithSuffix(file, ".away");
         fs::rename(file, aside);
         const auto undo = NoPermission(WithSuffix(file, ".bak"));
         return [=] {
             undo();
             fs::rename(aside, file);
         };
     }},
    {"BackupWithoutPermissionFileDamaged",
     [](const fs::path& file) {
         // The good bytes are read before the damage so that the undo step can put them back and
         // the test can compare the file with its first state.
         const std::string good = Slurp(file);
         Overwrite(file, "damaged");
         const auto undo = NoPermission(WithSuffix(file, ".bak"));
         return [=] {
             undo();
             Overwrite(file, good);
         };
     }},
};

class ReadErrorTest : public StoreTest,
                      public ::testing::WithParamInterface<std::tuple<Unreadable, int>> {
protected:
    StoreOps Store() const { return std::get<1>(GetParam()) == 0 ? PrefsOps() : SaveOps(); }
};

// A good file that cannot be read is not a missing one: nothing is rolled back or written over,
// and once it can be read again the newest data is all there.
TEST_P(ReadErrorTest, BothFilesAndTheNewestDataSurvive) {
    const StoreOps store = Store();
    ASSERT_TRUE(store.set_int("Currency", 1));
    // The second save leaves 1 in the backup and 2 in the file, so a wrong rollback would show up
    // as 1.
    ASSERT_TRUE(store.set_int("Currency", 2));
    const fs::path file = store.file();
    const std::string current = Slurp(file);
    const std::string backup = Slurp(WithSuffix(file, ".bak"));
    Restart();
    {
        // Root may read a file of mode 0, so the permission cases need a process without that
        // right while this scope lasts.
        const Unprivileged unprivileged;
        const auto undo = std::get<0>(GetParam()).apply(file);
        EXPECT_EQ(store.get_int("Currency"), -1);
        EXPECT_FALSE(store.set_int("Currency", 3)) << "the store saves nothing this run";
        EXPECT_TRUE(Log::Contains(LogLevel::Error, "nothing is saved to them this run"));
        // Undone before the comparisons below, which have to read both files.
        undo();
    }
    EXPECT_EQ(Slurp(file), current);
    EXPECT_EQ(Slurp(WithSuffix(file, ".bak")), backup);
    EXPECT_FALSE(fs::exists(WithSuffix(file, ".corrupt")));
    // The store gave up saving for the whole run, so only a new start may read the files again.
    Restart();
    EXPECT_EQ(store.get_int("Currency"), 2);
}

INSTANTIATE_TEST_SUITE_P(EveryCase, ReadErrorTest,
                         ::testing::Combine(::testing::ValuesIn(kUnreadable),
                                            ::testing::Values(0, 1)),
                         [](const auto& p) {
                             return std::get<0>(p.param).name +
                                    (std::get<1>(p.param) == 0 ? "_Prefs" : "_Save");
                         });

TEST_F(HostileFileTest, AFolderAtTheFilesNameIsUnreadableNotMissing) {
    ASSERT_TRUE(PlayerPrefs::SetInt("Laps", 4));
    // Saved twice so that a backup exists; the test then shows that it is not used in place of the
    // folder.
    ASSERT_TRUE(PlayerPrefs::SetInt("Laps", 5));
    const fs::path file = dir_.Path() / "prefs.json";
    fs::rename(file, dir_.Path() / "kept");
    fs::create_directory(file);
    Restart();
    EXPECT_FALSE(PlayerPrefs::HasKey("Laps"));
    EXPECT_FALSE(PlayerPrefs::SetInt("Laps", 6));
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "is not a regular file"));
    EXPECT_TRUE(fs::exists(WithSuffix(file, ".bak"))) << "no rollback from the backup either";
    EXPECT_TRUE(fs::is_directory(file));
}

// One stored value that does not fit its tag. For example, 4294967301 is 2^32 + 5 and would turn
// into 5 if cut to 32 bits, while -2147483649 is one below the smallest int.
struct Unfit {
    std::string type;
    json stored;
    std::function<bool()> loadsDefault;  // reads key "k" with a default it checks for
};

void PrintTo(const Unfit& u, std::ostream* os) {
    *os << u.type << " " << u.stored.dump();
}

struct Record {
    int points = 0;
    float bestLap = 0;
};
// Fields absent from the JSON take the values of a default Record, so a case can give one field
// and leave the other out.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Record, points, bestLap)

const Unfit kUnfit[] = {
    {"int", 1e300, [] { return SaveData::Load("k", -1) == -1; }},
    {"int", 4294967301u, [] { return SaveData::Load("k", -1) == -1; }},
    {"int", -2147483649ll, [] { return SaveData::Load("k", -1) == -1; }},
    {"int", 2.9, [] { return SaveData::Load("k", -1) == -1; }},
    {"int", true, [] { return SaveData::Load("k", -1) == -1; }},
    {"int", "12", [] { return SaveData::Load("k", -1) == -1; }},
    {"int", nullptr, [] { return SaveData::Load("k", -1) == -1; }},
    {"int64", 1e300, [] { return SaveData::Load("k", int64_t{-1}) == -1; }},
    {"int64", 18446744073709551615u, [] { return SaveData::Load("k", int64_t{-1}) == -1; }},
    {"int64", 0.5, [] { return SaveData::Load("k", int64_t{-1}) == -1; }},
    {"float", 1e300, [] { return SaveData::Load("k", -1.0f) == -1.0f; }},
    {"float", true, [] { return SaveData::Load("k", -1.0f) == -1.0f; }},
    {"float", "fast", [] { return SaveData::Load("k", -1.0f) == -1.0f; }},
    {"double", json::array(), [] { return SaveData::Load("k", -1.0) == -1.0; }},
    {"bool", 1, [] { return SaveData::Load("k", false) == false; }},
    {"bool", "true", [] { return SaveData::Load("k", false) == false; }},
    {"string", 5, [] { return SaveData::Load<std::string>("k", "d") == "d"; }},
    {"int[]", json::array({1, 2.5}),
     [] { return SaveData::Load("k", std::vector<int>{}).empty(); }},
    {"record", {{"points", 2.9}}, [] { return SaveData::Load("k", Record{-1}).points == -1; }},
    {"record", {{"points", true}}, [] { return SaveData::Load("k", Record{-1}).points == -1; }},
    {"record",
     {{"points", 4294967301u}},
     [] { return SaveData::Load("k", Record{-1}).points == -1; }},
    {"record", {{"bestLap", 1e300}}, [] { return SaveData::Load("k", Record{-1}).points == -1; }},
};

class UnfitValueTest : public StoreTest, public ::testing::WithParamInterface<Unfit> {};

// Restored bytes are a sound file, yet may hold any JSON under any tag.
TEST_P(UnfitValueTest, LoadsTheDefaultWithAWarning) {
    const Unfit& unfit = GetParam();
    // The file itself must be accepted, or the load below would give its default for the wrong
    // reason.
    ASSERT_TRUE(SaveData::WriteAllBytes(
        Bytes(SaveFileOf({{"k", {{"type", unfit.type}, {"value", unfit.stored}}}}))));
    Log::ClearCaptured();
    // A misfit in one field rejects the whole record. With only bestLap given as 1e300, points
    // would otherwise be 0, so the expected -1 shows that the caller's default came back.
    EXPECT_TRUE(unfit.loadsDefault());
    // The value alone cannot prove the refusal: 18446744073709551615 wrapped to 64 signed bits is
    // -1, the same as that case's default. The warning tells the two apart.
    EXPECT_EQ(Log::Count(LogLevel::Warning), 1);
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "\"k\" holds"));
}

INSTANTIATE_TEST_SUITE_P(EveryCase, UnfitValueTest, ::testing::ValuesIn(kUnfit));

TEST_F(HostileFileTest, ValuesThatFitLoadExactly) {
    // The accepted side of the limits: both ends of the int range, and whole JSON numbers read as
    // float, alone and inside a record.
    ASSERT_TRUE(SaveData::WriteAllBytes(Bytes(SaveFileOf({
        {"i", {{"type", "int"}, {"value", 2147483647}}},
        {"n", {{"type", "int"}, {"value", -2147483648ll}}},
        {"f", {{"type", "float"}, {"value", 3}}},
        {"r", {{"type", "record"}, {"value", {{"points", 4}, {"bestLap", 61}}}}},
    }))));
    EXPECT_EQ(SaveData::Load<int>("i"), 2147483647);
    EXPECT_EQ(SaveData::Load<int>("n"), std::numeric_limits<int>::min());
    EXPECT_EQ(SaveData::Load<float>("f"), 3.0f);
    EXPECT_EQ(SaveData::Load<Record>("r").points, 4);
    EXPECT_EQ(SaveData::Load<Record>("r").bestLap, 61.0f);
    EXPECT_EQ(Log::Count(LogLevel::Warning), 0);
}

TEST_F(HostileFileTest, PreferencesWarnOnAValueThatDoesNotFit) {
    // Stored as a float and read as an int, so the type differs, and 1e30 would not fit an int
    // either.
    ASSERT_TRUE(PlayerPrefs::SetFloat("Opponents", 1e30f));
    Log::ClearCaptured();
    EXPECT_EQ(PlayerPrefs::GetInt("Opponents", 7), 7);
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "\"Opponents\" was not saved as int"));
}

TEST_F(HostileFileTest, ARecordThatCouldNotLoadAgainIsNotSaved) {
    EXPECT_FALSE(SaveData::Save("r", Record{1, 3e9f}));
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "refused to save \"r\""));
    EXPECT_FALSE(SaveData::Exists("r"));
    // The refusal concerns that value, not the key, so a fitting record saves under the same name.
    // 61.5 is exact in binary, which allows the plain comparison.
    EXPECT_TRUE(SaveData::Save("r", Record{1, 61.5f}));
    EXPECT_EQ(SaveData::Load<Record>("r").bestLap, 61.5f);
}

}  // namespace
}  // namespace eng::storage_test
