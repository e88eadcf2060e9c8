/*
 * Puts one input through a store's whole life: write the file, read keys from it, check what
 * became of it, save, restart and load again. The store is reached only through the callbacks in
 * StoreRound, so the same steps serve different stores.
 */
#include "tests/fuzz/store_round.h"

#include <filesystem>
#include <optional>
#include <vector>

#include "engine/storage/durable_file.h"

namespace ovt::fuzz {
namespace {

int DamagedFilesKept(const std::filesystem::path& folder) {
    int n = 0;
    // Adds 1 for each name with ".corrupt" anywhere in it, not just at the end.
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        n += entry.path().filename().string().find(".corrupt") != std::string::npos;
    return n;
}

std::vector<std::string> KeysOf(const std::optional<nlohmann::json>& values) {
    // These keys are read even when the input yields none, so the store is always asked for
    // something.
    std::vector<std::string> keys = {"Currency", "Opponents", "PlayerName", "teamsGroup1"};
    if (values && values->is_object()) {
        for (auto it = values->begin(); it != values->end(); ++it)
            keys.push_back(it.key());
    }
    return keys;
}

}  // namespace

void StoreRound::Run(std::string_view input) const {
    const std::filesystem::path file = FreshDataDir() / fileName;
    std::optional<nlohmann::json> values = ParseGuarded(input);
    std::string bytes(input);
    if (values && values->is_object() && !values->contains("store")) {
        const std::optional<std::string> sound = SoundStoreFile(kind, *values);
        if (!sound) return;  // values the store itself would never write
        bytes = *sound;
    } else if (values && values->is_object()) {
        // A missing "values" becomes null, which leaves KeysOf with its fixed keys.
        values = values->value("values", nlohmann::json());
    }
    WriteRaw(file, bytes);

    // Has to precede the checks below, because reading is what makes the store load the file.
    for (const std::string& key : KeysOf(values))
        readKey(key);
    const std::optional<std::string> aside = ReadRaw(eng::WithSuffix(file, ".corrupt"));
    if (aside) {
        Expect(*aside == bytes, "a refused file is kept aside byte for byte");
    } else {
        Expect(ReadRaw(file) == bytes, "an accepted file is left as it is");
    }

    Expect(saveProbe(42), "the store saves after loading any file");
    // Counted before the restart, so a file set aside for the input itself is not held against the
    // store: 1 before must still be 1 after.
    const int kept = DamagedFilesKept(file.parent_path());
    restart();
    Expect(loadProbe() == 42, "what was saved loads after a restart");
    Expect(DamagedFilesKept(file.parent_path()) == kept, "the store's own file loads cleanly");
}

}  // namespace ovt::fuzz
