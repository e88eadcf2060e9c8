/*
 * Damages or removes a store's file and checks what the next start recovers. The order is the same
 * throughout: save twice so that the backup trails the file by one write, restart, spoil the file,
 * then read. A good backup brings back the earlier value, two bad files give an empty store that
 * can be used again, and damaged bytes stay on disk under another name.
 */
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/engine/storage/store_fixture.h"

namespace eng::storage_test {
namespace {

namespace fs = std::filesystem;

// A named way to spoil a file. The function gets the good bytes, so a case can replace them
// outright or change just a part.
struct Damage {
    std::string name;
    std::function<std::string(const std::string&)> corrupt;  // good bytes -> damaged bytes
};

void PrintTo(const Damage& damage, std::ostream* os) {
    *os << damage.name;
}

// Still valid JSON with the right shape: only the integrity check can catch it.
std::string DropOneValue(const std::string& good) {
    // Only the value goes and the stored checksum stays, so the two no longer agree.
    nlohmann::json doc = nlohmann::json::parse(good);
    doc["values"].erase("kept");
    return doc.dump();
}

// The cases run from bytes that do not parse, through JSON of the wrong shape, to well-formed
// files whose content no longer matches the checksum.
const Damage kDamages[] = {
    {"Garbage", [](const std::string&) { return std::string("\x7f\x01 not a save \xff", 15); }},
    {"TruncatedHalf", [](const std::string& good) { return good.substr(0, good.size() / 2); }},
    {"Empty", [](const std::string&) { return std::string(); }},
    {"ArrayAtTop", [](const std::string&) { return std::string("[1,2,3]"); }},
    {"ParsesButValueLost", DropOneValue},
    {"ValueAltered",
     [](const std::string& good) {
         std::string bad = good;
         // The text sought is 9 characters long and must appear without spaces, as the store
         // writes it. If it were absent, find would return npos and replace would throw.
         bad.replace(bad.find("\"value\":2"), 9, "\"value\":9");
         return bad;
     }},
};

class RecoveryTest : public StoreTest,
                     public ::testing::WithParamInterface<std::tuple<Damage, int>> {
protected:
    StoreOps Store() const { return std::get<1>(GetParam()) == 0 ? PrefsOps() : SaveOps(); }

    // Two saves, so that the backup holds the first and the file the second, then the file is
    // damaged in place. Returns the damaged bytes.
    std::string SaveTwiceAndDamage(const StoreOps& store) {
        store.set_string("kept", "since the first save");
        store.set_int("Currency", 1);
        store.set_int("Currency", 2);
        // The store must forget its values before the file is damaged, or the next read would be
        // answered from memory.
        Restart();
        const std::string damaged = std::get<0>(GetParam()).corrupt(Slurp(store.file()));
        Overwrite(store.file(), damaged);
        return damaged;
    }
};

TEST_P(RecoveryTest, DamagedFileIsKeptAsideAndTheBackupLoads) {
    const StoreOps store = Store();
    const std::string damaged = SaveTwiceAndDamage(store);
    const fs::path file = store.file();

    // The value 2 existed only in the damaged file, so falling back costs the last write and
    // nothing older.
    EXPECT_EQ(store.get_int("Currency"), 1) << "the backup is the copy before the last write";
    EXPECT_EQ(store.get_string("kept"), "since the first save");
    EXPECT_TRUE(Log::Contains(LogLevel::Error, file.filename().string() + " is damaged"));
    EXPECT_EQ(Slurp(WithSuffix(file, ".corrupt")), damaged) << "what the user had is never deleted";

    // The repaired file loads on the next start without complaint.
    Restart();
    // Clears the messages of the first load. Silence from here on shows that the repair reached
    // the disk and is not repeated at each start.
    Log::ClearCaptured();
    EXPECT_EQ(store.get_int("Currency"), 1);
    EXPECT_EQ(Log::Count(LogLevel::Error), 0);
}

TEST_P(RecoveryTest, DamagedFileAndBackupStartEmptyAndKeepTheFile) {
    const StoreOps store = Store();
    const std::string damaged = SaveTwiceAndDamage(store);
    const fs::path file = store.file();
    // An unclosed brace does not parse, so the backup cannot help and the store has to start
    // empty.
    Overwrite(WithSuffix(file, ".bak"), "{");

    EXPECT_EQ(store.get_int("Currency"), -1);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "is damaged"));
    EXPECT_EQ(Slurp(WithSuffix(file, ".corrupt")), damaged);

    // Starting empty must not block saving, unlike a file that exists but cannot be read.
    store.set_int("Currency", 7);
    Restart();
    EXPECT_EQ(store.get_int("Currency"), 7);
}

INSTANTIATE_TEST_SUITE_P(EveryDamage, RecoveryTest,
                         ::testing::Combine(::testing::ValuesIn(kDamages), ::testing::Values(0, 1)),
                         [](const auto& p) {
                             return std::get<0>(p.param).name +
                                    (std::get<1>(p.param) == 0 ? "_Prefs" : "_Save");
                         });

class MissingFileTest : public StoreTest, public ::testing::WithParamInterface<int> {};

TEST_P(MissingFileTest, LostFileIsRestoredFromTheBackup) {
    const StoreOps store = GetParam() == 0 ? PrefsOps() : SaveOps();
    store.set_int("Currency", 1);
    store.set_int("Currency", 2);
    // With the file gone only the backup is left, and it holds the first save, 1.
    fs::remove(store.file());
    Restart();

    EXPECT_EQ(store.get_int("Currency"), 1);
    EXPECT_TRUE(fs::exists(store.file()));
    // Nothing was damaged, so there is nothing to set aside.
    EXPECT_FALSE(fs::exists(WithSuffix(store.file(), ".corrupt")));
}

INSTANTIATE_TEST_SUITE_P(BothStores, MissingFileTest, ::testing::Values(0, 1));

using StoresApartTest = StoreTest;

TEST_F(StoresApartTest, OneStoresFileIsDamageToTheOther) {
    PlayerPrefs::SetInt("Currency", 5);
    // The copied file is sound in itself. It must be refused because it belongs to the other
    // store, or the 5 would load here as a saved value.
    Overwrite(SaveData::FilePath(), Slurp(dir_.Path() / "prefs.json"));

    EXPECT_EQ(SaveData::Load("Currency", -1), -1);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "not a save file"));
}

}  // namespace
}  // namespace eng::storage_test
