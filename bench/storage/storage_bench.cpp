// The cost of one durable write (temp file, fsync, backup link, rename, folder fsync) through
// each store, with a store of realistic size so the serialisation is part of the figure.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "engine/core/paths.h"
#include "engine/storage/player_prefs.h"
#include "engine/storage/save_data.h"

namespace {

constexpr int kOtherKeys = 50;

// Fills a fresh store with kOtherKeys values, then times one more write of "Currency".
template <class Reset, class Write>
void TimeOneWrite(benchmark::State& state, Reset reset, Write write) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / fmt::format("ovt-bench-storage-{}", ::getpid());
    std::filesystem::remove_all(dir);
    eng::Paths::SetDataDir(dir);
    reset();
    for (int i = 0; i < kOtherKeys; ++i)
        write(fmt::format("Unlock{}", i), i);
    int value = 0;
    for (auto _ : state)
        write("Currency", ++value);
    reset();
    std::filesystem::remove_all(dir);
}

void BM_PrefsSetInt(benchmark::State& state) {
    TimeOneWrite(state, eng::PlayerPrefs::Reset,
                 [](std::string_view key, int v) { eng::PlayerPrefs::SetInt(key, v); });
}
BENCHMARK(BM_PrefsSetInt)->Unit(benchmark::kMicrosecond);

void BM_SaveDataSaveInt(benchmark::State& state) {
    TimeOneWrite(state, eng::SaveData::Reset,
                 [](std::string_view key, int v) { eng::SaveData::Save(key, v); });
}
BENCHMARK(BM_SaveDataSaveInt)->Unit(benchmark::kMicrosecond);

}  // namespace
