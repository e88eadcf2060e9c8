/*
 * Holds the preferences and the save data to the same rules by running each test once per store.
 * The tests reach a store through a set of operations picked by the parameter, so their bodies do
 * not know which one they use. Restart between writing and reading makes the values come from the
 * files instead of memory.
 */
#include <filesystem>
#include <string>

#include "tests/engine/storage/store_fixture.h"

namespace eng::storage_test {
namespace {

namespace fs = std::filesystem;

class BothStoresTest : public StoreTest, public ::testing::WithParamInterface<int> {
protected:
    StoreOps Store() const { return GetParam() == 0 ? PrefsOps() : SaveOps(); }
};

TEST_P(BothStoresTest, KeysAndTextRoundTripExactlyAcrossRestart) {
    const StoreOps store = Store();
    const std::string long_key(5000, 'k');
    // The strings with a zero byte carry an explicit length, 7 and 3, because a plain literal
    // would end at that byte and test only "nul" and "a".
    const std::string cases[][2] = {
        {"plain", "value"},
        {"with spaces and \"quotes\"", "say \"hi\"\\n\tthere"},
        {"line\nbreak", "first\nsecond\r\n"},
        {"ключ 鍵 🏁", "Rotorua — ünïcödé 🏆"},
        {std::string("nul\0key", 7), std::string("a\0b", 3)},
        {"", "the empty key is a key"},
        {long_key, std::string(100000, 'v')},
    };
    for (const auto& [key, value] : cases)
        store.set_string(key, value);
    Restart();
    for (const auto& [key, value] : cases) {
        // The message is cut to 40 bytes so that a failure does not print the 5000 byte key.
        EXPECT_TRUE(store.has(key)) << key.substr(0, 40);
        EXPECT_EQ(store.get_string(key), value) << key.substr(0, 40);
    }
}

TEST_P(BothStoresTest, DeletesLastAcrossRestart) {
    const StoreOps store = Store();
    store.set_int("Laps", 5);
    store.set_int("Opponents", 7);
    store.remove("Laps");
    // Removing an absent key must do no harm to the others.
    store.remove("never stored");
    Restart();
    EXPECT_FALSE(store.has("Laps"));
    // The store operations read with a default of -1, so -1 here means that no value was found.
    EXPECT_EQ(store.get_int("Laps"), -1);
    EXPECT_EQ(store.get_int("Opponents"), 7);

    store.remove_all();
    Restart();
    EXPECT_FALSE(store.has("Opponents"));
    store.set_int("Laps", 3);
    Restart();
    EXPECT_EQ(store.get_int("Laps"), 3) << "the store works again after everything was deleted";
}

// JSON holds only UTF-8, so broken text is refused instead of failing every later write.
TEST_P(BothStoresTest, InvalidUtf8IsRefusedAndTheStoreStaysWritable) {
    const StoreOps store = Store();
    store.set_string("PlayerName", "Ana");
    store.set_string("PlayerName", "\xff\xfe");
    // The byte c3 opens a two-byte sequence that never ends, so this key is as invalid as the
    // value above.
    store.set_string("bad \xc3", "x");
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "UTF-8"));
    EXPECT_EQ(store.get_string("PlayerName"), "Ana");
    EXPECT_FALSE(store.has("bad \xc3"));

    store.set_int("Laps", 4);
    Restart();
    EXPECT_EQ(store.get_string("PlayerName"), "Ana");
    EXPECT_EQ(store.get_int("Laps"), 4);
}

TEST_P(BothStoresTest, FollowsAChangeOfDataFolder) {
    const StoreOps store = Store();
    store.set_int("Laps", 5);
    testing::TempDir other;
    Paths::SetDataDir(other.Path());
    EXPECT_FALSE(store.has("Laps")) << "another folder is another player's data";
    store.set_int("Laps", 9);

    // Back in the first folder the value is 5 again: the 9 went to the other folder only.
    Paths::SetDataDir(dir_.Path());
    EXPECT_EQ(store.get_int("Laps"), 5);
}

INSTANTIATE_TEST_SUITE_P(Stores, BothStoresTest, ::testing::Values(0, 1),
                         [](const auto& p) { return p.param == 0 ? "Prefs" : "Save"; });

}  // namespace
}  // namespace eng::storage_test
