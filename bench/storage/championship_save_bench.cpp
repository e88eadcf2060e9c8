// A teams championship's save at the next round: its nine keys (the four groups of four teams
// with their racers, the round state) as one batch, the same nine as single saves, and the whole
// NextRound save with its read-back. The "file_bytes" counter is the save file's size.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "content/menus/main_menu_scene.h"
#include "content/race/track_scenes.h"
#include "engine/assets/assets.h"
#include "engine/core/engine.h"
#include "engine/core/entity.h"
#include "engine/storage/player_prefs.h"
#include "engine/storage/save_batch.h"
#include "engine/storage/save_data_records.h"
#include "engine/testing/engine_test.h"
#include "engine/testing/temp_dir.h"
#include "game/championships/championship_keys.h"
#include "game/championships/teams_championship_manager.h"
#include "game/championships/teams_championship_save_forms.h"

namespace {

namespace Key = Vrek::ChampionshipKeys;

// The first superstock championship of the shipped menu file, drawn and a round in.
Vrek::TeamsChampionshipManager& DrawnChampionship(const eng::testing::TempDir& data) {
    eng::testing::ResetEngineForTest(data);
    eng::Log::StopCapture();
    eng::Log::SetEcho(false);
    content::RegisterRaceContent();
    content::RegisterMainMenuScene();
    eng::PlayerPrefs::SetString("PlayerTeam", "Tigers");
    auto& manager = eng::Entity::Create(Vrek::TeamsChampionshipManager::kCarrierName)
                        .AddComponent<Vrek::TeamsChampionshipManager>();
    manager.teamschampionshipData =
        eng::Assets::Load<Vrek::TeamsChampionshipData>("Championships/Superstock/0");
    eng::Engine::Tick(1.0f / 60);
    manager.SimulateRound1();
    manager.CalculateRoundPoints();
    manager.CalculateTotalPoints();
    return manager;
}

void ReportFileSize(benchmark::State& state) {
    state.counters["file_bytes"] =
        static_cast<double>(std::filesystem::file_size(eng::SaveData::FilePath()));
}

void BM_NextRoundNineKeysInOneBatch(benchmark::State& state) {
    const eng::testing::TempDir data;
    Vrek::TeamsChampionshipManager& manager = DrawnChampionship(data);
    const auto groups = manager.Groups();
    for (auto _ : state) {
        eng::SaveBatch batch;
        for (size_t g = 0; g < groups.size(); ++g)
            batch.Save(Key::kTeamsGroups[g], Vrek::SavedFormOf(*groups[g]));
        batch.Save(Key::kRoundIndex, 1)
            .Save(Key::kRoundsComplete, 1)
            .Save(Key::kInProgress, true)
            .Save(Key::kKnockoutStages, false)
            .Save(Key::kIsDerby, false);
        benchmark::DoNotOptimize(batch.Commit());
    }
    ReportFileSize(state);
    eng::Engine::Reset();
}
BENCHMARK(BM_NextRoundNineKeysInOneBatch)->Unit(benchmark::kMicrosecond);

void BM_NextRoundNineSingleSaves(benchmark::State& state) {
    const eng::testing::TempDir data;
    Vrek::TeamsChampionshipManager& manager = DrawnChampionship(data);
    const auto groups = manager.Groups();
    for (auto _ : state) {
        for (size_t g = 0; g < groups.size(); ++g)
            eng::SaveData::Save(Key::kTeamsGroups[g], Vrek::SavedFormOf(*groups[g]));
        eng::SaveData::Save(Key::kRoundIndex, 1);
        eng::SaveData::Save(Key::kRoundsComplete, 1);
        eng::SaveData::Save(Key::kInProgress, true);
        eng::SaveData::Save(Key::kKnockoutStages, false);
        eng::SaveData::Save(Key::kIsDerby, false);
    }
    ReportFileSize(state);
    eng::Engine::Reset();
}
BENCHMARK(BM_NextRoundNineSingleSaves)->Unit(benchmark::kMicrosecond);

// What the hub's next round costs: the batch and the four groups read back for the log.
void BM_SaveChampionshipData(benchmark::State& state) {
    const eng::testing::TempDir data;
    Vrek::TeamsChampionshipManager& manager = DrawnChampionship(data);
    for (auto _ : state)
        benchmark::DoNotOptimize(manager.SaveChampionshipData());
    ReportFileSize(state);
    eng::Engine::Reset();
}
BENCHMARK(BM_SaveChampionshipData)->Unit(benchmark::kMicrosecond);

}  // namespace
