#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "tests/fuzz/fuzz_support.h"

namespace ovt::fuzz {

// One input against one store. An input that is a JSON object without a "store" key is taken as
// the store's values and written as a sound file (the checksum made to match), so the typed reads
// see arbitrary values; any other input is written as the file itself.
struct StoreRound {
    std::string kind;      // "prefs", "save"
    std::string fileName;  // in the data folder
    std::function<void(std::string_view key)> readKey;
    std::function<bool(int)> saveProbe;
    std::function<int()> loadProbe;
    std::function<void()> restart;

    void Run(std::string_view input) const;
};

}  // namespace ovt::fuzz
