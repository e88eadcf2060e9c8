// The raw-bytes write of the save file (the cloud restore) on any bytes: refused bytes change
// nothing, accepted ones become the file byte for byte and load as they are, and the typed reads
// of what was restored never misbehave.
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/storage/durable_file.h"
#include "engine/storage/save_data_records.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

using eng::SaveData;
using ovt::fuzz::Expect;

// The input itself, or (for a JSON object without a "store" key) a sound save file holding it
// as its values, so that restored values of every shape reach the typed reads.
std::string BytesToRestore(std::string_view input, std::optional<nlohmann::json>& values) {
    values = ovt::fuzz::ParseGuarded(input);
    if (!values || !values->is_object()) return std::string(input);
    if (values->contains("store")) {
        values = values->value("values", nlohmann::json());
        return std::string(input);
    }
    return ovt::fuzz::SoundStoreFile("save", *values).value_or(std::string(input));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::filesystem::path dir = ovt::fuzz::FreshDataDir();
    const ovt::fuzz::Racer racer{"Kiri", 42, 61.25f, true, {3, 1, 2}};
    Expect(SaveData::Save("Currency", 250000) && SaveData::Save("racer", racer),
           "a fresh save file takes values");
    const std::optional<std::string> before = ovt::fuzz::ReadRaw(SaveData::FilePath());

    std::optional<nlohmann::json> values;
    const std::string bytes =
        BytesToRestore(std::string_view(reinterpret_cast<const char*>(data), size), values);
    const std::span<const uint8_t> restore(reinterpret_cast<const uint8_t*>(bytes.data()),
                                           bytes.size());
    if (!SaveData::WriteAllBytes(restore)) {
        Expect(ovt::fuzz::ReadRaw(SaveData::FilePath()) == before,
               "a refused restore changes nothing");
        Expect(SaveData::Load("Currency", 0) == 250000, "a refused restore keeps the values");
        return 0;
    }
    const std::vector<uint8_t> read = SaveData::ReadAllBytes();
    Expect(std::string(read.begin(), read.end()) == bytes, "a restore is byte for byte");
    if (values && values->is_object()) {
        for (auto it = values->begin(); it != values->end(); ++it)
            ovt::fuzz::LoadEveryType(it.key());
    }
    SaveData::Reset();
    SaveData::Exists("Currency");
    Expect(!ovt::fuzz::ReadRaw(eng::WithSuffix(SaveData::FilePath(), ".corrupt")),
           "a restored file loads as it is after a restart");
    return 0;
}
