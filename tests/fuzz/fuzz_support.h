#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

// What the fuzz targets share: a scratch data folder, raw file access, parsing that cannot be
// taken down by its input, and invariants that abort (a finding) when they fail.
namespace ovt::fuzz {

// The data folder of the current input, emptied for each input. On /dev/shm when there is one,
// so the stores' fsyncs cost nothing.
const std::filesystem::path& FreshDataDir();

void WriteRaw(const std::filesystem::path& file, std::string_view bytes);
// The file's bytes; nullopt when there is none.
std::optional<std::string> ReadRaw(const std::filesystem::path& file);

// The input as a JSON document, when it is one the harness may walk (shallow enough).
std::optional<nlohmann::json> ParseGuarded(std::string_view bytes);

// Aborts with `what` when `ok` is false, so that the fuzzer keeps the input.
void Expect(bool ok, std::string_view what);

// A record like the teams championship's: integers, a float, text, a flag and a list.
struct Racer {
    std::string name;
    int points = 0;
    float bestLap = 0;
    bool isPlayer = false;
    std::vector<int> grids;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Racer, name, points, bestLap, isPlayer, grids)

// Reads `key` through every typed read of the save file.
void LoadEveryType(std::string_view key);

// A store file with a checksum that matches `values`, so that what the fuzzer writes under
// "values" reaches the typed reads; nullopt when the store would refuse to write such values.
std::optional<std::string> SoundStoreFile(std::string_view kind, const nlohmann::json& values);

}  // namespace ovt::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
