/*
 * Prepares a clean data folder for each fuzz input and supplies the file access, guarded parsing
 * and checks the targets run on it. FreshDataDir has to come before any store is used, since it
 * both redirects the engine's paths and drops what the stores hold in memory. Bad input comes back
 * as nullopt, whereas a broken invariant ends the process.
 */
#include "tests/fuzz/fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/storage/json_guard.h"
#include "engine/storage/player_prefs.h"
#include "engine/storage/save_data_records.h"
#include "engine/storage/store_file.h"

namespace ovt::fuzz {
namespace {

namespace fs = std::filesystem;

// The scratch folder: the one scripts/fuzz hands over in OVT_FUZZ_SCRATCH (and removes, since
// libFuzzer ends a run without the exit handlers), else one of our own, removed at exit.
const fs::path& Root() {
    // Static, so the lambdas below can read it without a capture. Unset and empty are treated
    // alike.
    static const char* given = std::getenv("OVT_FUZZ_SCRATCH");
    static const fs::path root = [] {
        eng::Log::SetEcho(false);
        if (given != nullptr && *given) return fs::path(given);
        std::error_code ec;
        const fs::path shm = "/dev/shm";
        const fs::path base = fs::is_directory(shm, ec) ? shm : fs::temp_directory_path();
        fs::path made = base / ("ovt-fuzz-" + std::to_string(::getpid()));
        fs::create_directories(made);
        return made;
    }();
    // Registered once `root` exists, so that it runs before `root` is destroyed.
    [[maybe_unused]] static const bool removedAtExit = [] {
        if (given == nullptr || !*given) {
            // atexit takes a plain function pointer, so this lambda may capture nothing and asks
            // Root() for the path again.
            std::atexit([] {
                std::error_code ignored;
                fs::remove_all(Root(), ignored);
            });
        }
        return true;
    }();
    return root;
}

}  // namespace

const fs::path& FreshDataDir() {
    static const fs::path dir = Root() / "data";
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir);
    // The stores are reset only after the path has changed, so their next load reads this input's
    // folder.
    eng::Paths::SetDataDir(dir);
    eng::PlayerPrefs::Reset();
    eng::SaveData::Reset();
    return dir;
}

void WriteRaw(const fs::path& file, std::string_view bytes) {
    // The temporary stream closes at the end of the statement, so the bytes can be read back
    // straight away.
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(), bytes.size());
}

std::optional<std::string> ReadRaw(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    // The empty braces are the end-of-stream iterator. An existing but empty file gives an empty
    // string, not nullopt.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::optional<nlohmann::json> ParseGuarded(std::string_view bytes) {
    // Nesting is judged on the raw bytes, before any document is built. The parse then runs
    // without exceptions and marks malformed input as discarded.
    if (!eng::JsonNestingProblem(bytes).empty()) return std::nullopt;
    nlohmann::json doc = nlohmann::json::parse(bytes, nullptr, false);
    if (doc.is_discarded()) return std::nullopt;
    return doc;
}

void Expect(bool ok, std::string_view what) {
    if (ok) return;
    // A string_view need not end in a null, so the length is passed as the precision.
    std::fprintf(stderr, "fuzz: broken promise: %.*s\n", static_cast<int>(what.size()),
                 what.data());
    std::abort();
}

void LoadEveryType(std::string_view key) {
    using eng::SaveData;
    // The results are dropped: one key is read as many types so that mismatches between stored and
    // requested type are exercised as well.
    SaveData::Load<bool>(key);
    SaveData::Load<int>(key);
    SaveData::Load<int64_t>(key);
    SaveData::Load<float>(key);
    SaveData::Load<double>(key);
    SaveData::Load<std::string>(key);
    SaveData::Load<std::vector<int>>(key);
    SaveData::Load<std::vector<std::string>>(key);
    SaveData::Load<Racer>(key);
    SaveData::Load<std::vector<Racer>>(key);
}

std::optional<std::string> SoundStoreFile(std::string_view kind, const nlohmann::json& values) {
    std::string out;
    const eng::detail::StoreFile store("Fuzz", std::string(kind), "unused");
    // Serialize answers with a problem text, so an empty answer means `out` holds the file.
    if (!store.Serialize(values, out).empty()) return std::nullopt;
    return out;
}

}  // namespace ovt::fuzz
