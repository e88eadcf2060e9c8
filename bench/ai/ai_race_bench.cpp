// One 0.02 s step of an eight-car race on the oval with every seat driven by the AI: the
// drivers' sensors, navigation and tactics, the cars' physics and the race around them (progress,
// ranking, HUD). Also the heap allocations per step and the resident size over a long race.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "bench/ui/alloc_counter.h"
#include "content/race/championship_assets.h"
#include "content/race/track_scenes.h"
#include "engine/assets/assets.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/testing/engine_test.h"
#include "engine/testing/temp_dir.h"
#include "game/championships/qel_championship_manager.h"
#include "game/common/car_control.h"
#include "game/race/race_manager.h"
#include "game/race/statistics.h"
#include "game/vehicles/ai/opponent_control.h"

namespace {

constexpr float kStep = 0.02f;

long MaxResidentKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The oval's scene with the player's seat given to the AI, run to a few seconds after GO.
void StartAiRace(const eng::testing::TempDir& dataDir, Vrek::RaceType type) {
    eng::testing::ResetEngineForTest(dataDir);
    eng::Log::SetEcho(false);
    eng::Random::InitState(7);
    content::RegisterRaceContent();
    eng::SceneManager::LoadScene("Oval");
    eng::Engine::Tick(kStep);
    Vrek::RaceManager& race = *Vrek::RaceManager::instance;
    race.playerCar = eng::Assets::LoadTemplate("AIVehicles/" + race.playerCar->Name());
    race._raceType = type;
    race.totalLaps = 1000;
    while (!race.raceStarted)
        eng::Engine::Tick(kStep);
    for (int i = 0; i < 250; ++i)  // off the grid and spread out
        eng::Engine::Tick(kStep);
}

// The race's steps as the benchmark times them, with the heap allocations of each.
void TimeSteps(benchmark::State& state) {
    int64_t steps = 0;
    const int64_t allocationsBefore = eng::bench::Allocations();
    for (auto _ : state) {
        eng::Engine::Tick(kStep);
        ++steps;
    }
    if (eng::bench::CountingAllocations()) {
        state.counters["allocs_per_step"] =
            static_cast<double>(eng::bench::Allocations() - allocationsBefore) /
            static_cast<double>(std::max<int64_t>(steps, 1));
    }
}

void RaceStep(benchmark::State& state, Vrek::RaceType type) {
    const eng::testing::TempDir dataDir;
    StartAiRace(dataDir, type);
    TimeSteps(state);
    int laps = 0;
    for (const Vrek::Statistics* car : eng::Entity::FindObjectsOfType<Vrek::Statistics>())
        laps += car->lap - 1;
    state.counters["laps_per_car"] = static_cast<double>(laps) / 8.0;
    eng::Engine::Reset();
}

void BM_EightAiCarsRaceStep(benchmark::State& state) {
    RaceStep(state, Vrek::RaceType::Circuit);
}
BENCHMARK(BM_EightAiCarsRaceStep)->Unit(benchmark::kMicrosecond);

void BM_EightAiCarsRunoffStep(benchmark::State& state) {
    RaceStep(state, Vrek::RaceType::Runoff);
}
BENCHMARK(BM_EightAiCarsRunoffStep)->Unit(benchmark::kMicrosecond);

// The drivers' own share: one frame's sensing, stuck and grass checks and one step's driving for
// all eight cars, with the world standing still.
void BM_EightAiDriversAlone(benchmark::State& state) {
    const eng::testing::TempDir dataDir;
    StartAiRace(dataDir, Vrek::RaceType::Circuit);
    const auto drivers = eng::Entity::FindObjectsOfType<Vrek::OpponentControl>();
    const int64_t allocationsBefore = eng::bench::Allocations();
    int64_t steps = 0;
    for (auto _ : state) {
        for (Vrek::OpponentControl* driver : drivers) {
            driver->Update();
            driver->FixedUpdate();
        }
        ++steps;
    }
    if (eng::bench::CountingAllocations()) {
        state.counters["allocs_per_step"] =
            static_cast<double>(eng::bench::Allocations() - allocationsBefore) /
            static_cast<double>(std::max<int64_t>(steps, 1));
    }
    eng::Engine::Reset();
}
BENCHMARK(BM_EightAiDriversAlone)->Unit(benchmark::kMicrosecond);

// A round of the biggest single-driver championship: sixteen cars, the player's seat driven by the
// AI, a few seconds after GO.
void BM_SixteenCarChampionshipRoundStep(benchmark::State& state) {
    const eng::testing::TempDir dataDir;
    eng::testing::ResetEngineForTest(dataDir);
    eng::Log::SetEcho(false);
    eng::Random::InitState(7);
    content::RegisterRaceContent();
    content::RegisterChampionships({});
    const auto data =
        eng::Assets::Load<Vrek::QelChampionshipData>("Championships/World240sChampionship");
    eng::Entity& carrier = eng::Entity::Create(Vrek::QelChampionshipManager::kCarrierName);
    carrier.AddComponent<Vrek::QelChampionshipManager>().qelchampionshipData = data;
    eng::SceneManager::LoadScene(data->qelchampionshipRounds.front().trackData->scene);
    eng::Engine::Tick(kStep);
    eng::Engine::Tick(kStep);
    eng::Entity& player = *eng::Entity::FindWithTag(Vrek::kPlayerTag);
    if (auto* input = player.GetComponent<Vrek::PlayerInputControl>()) eng::Destroy(*input);
    Vrek::AiDriverControl::AddTo(player);
    Vrek::RaceManager& race = *Vrek::RaceManager::instance;
    race.totalLaps = 1000;
    while (!race.raceStarted)
        eng::Engine::Tick(kStep);
    for (int i = 0; i < 250; ++i)
        eng::Engine::Tick(kStep);
    TimeSteps(state);
    state.counters["cars"] =
        static_cast<double>(eng::Entity::FindObjectsOfType<Vrek::Statistics>().size());
    eng::Engine::Reset();
}
BENCHMARK(BM_SixteenCarChampionshipRoundStep)->Unit(benchmark::kMicrosecond);

// Half an hour of racing: the resident size after the first minute and at the end, and the heap
// allocations of the 29 minutes in between.
void BM_LongAiRaceMemory(benchmark::State& state) {
    for (auto _ : state) {
        const eng::testing::TempDir dataDir;
        StartAiRace(dataDir, Vrek::RaceType::Circuit);
        for (int i = 0; i < 3000; ++i)
            eng::Engine::Tick(kStep);
        const long early = MaxResidentKb();
        const int64_t allocationsBefore = eng::bench::Allocations();
        for (int i = 0; i < 90000; ++i)
            eng::Engine::Tick(kStep);
        const int64_t allocations = eng::bench::Allocations() - allocationsBefore;
        state.counters["max_rss_kb_after_1min"] = static_cast<double>(early);
        state.counters["max_rss_kb_after_30min"] = static_cast<double>(MaxResidentKb());
        if (eng::bench::CountingAllocations())
            state.counters["allocs_after_1min"] = static_cast<double>(allocations);
        eng::Engine::Reset();
    }
}
BENCHMARK(BM_LongAiRaceMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
