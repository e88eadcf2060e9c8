// The preferences store's loader on any "prefs.json": refused files are kept aside byte for byte,
// accepted ones are left as they are, typed reads never misbehave, and the store can always save
// again afterwards.
#include "engine/storage/player_prefs.h"
#include "tests/fuzz/store_round.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using eng::PlayerPrefs;
    ovt::fuzz::StoreRound round{"prefs",
                                "prefs.json",
                                [](std::string_view key) {
                                    PlayerPrefs::HasKey(key);
                                    PlayerPrefs::GetInt(key);
                                    PlayerPrefs::GetFloat(key);
                                    PlayerPrefs::GetString(key);
                                },
                                [](int value) { return PlayerPrefs::SetInt("FuzzProbe", value); },
                                [] { return PlayerPrefs::GetInt("FuzzProbe", -1); },
                                PlayerPrefs::Reset};
    round.Run(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
