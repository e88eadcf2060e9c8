// Engine overhead: the frame loop dispatching updates, finds in a large scene, and registering
// data assets by the thousand.
#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/core/engine.h"
#include "engine/core/entity.h"

namespace {

class Spinner : public eng::Component {
public:
    int ticks = 0;
    void Update() override { benchmark::DoNotOptimize(++ticks); }
};

// One frame of the whole loop with N entities, each with one updating component. Divide by N for
// the engine's cost per component update.
void BM_FrameLoop(benchmark::State& state) {
    eng::Engine::Reset();
    const auto count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i)
        eng::Entity::Create("e" + std::to_string(i)).AddComponent<Spinner>();
    eng::Engine::Tick(1.0f / 60.0f);  // starts
    for (auto _ : state)
        eng::Engine::Tick(1.0f / 60.0f);
    state.counters["ns_per_update"] = benchmark::Counter(
        static_cast<double>(count),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    eng::Engine::Reset();
}
BENCHMARK(BM_FrameLoop)->Arg(1000)->Arg(10000);

void Populate(int count) {
    eng::Engine::Reset();
    for (int i = 0; i < count; ++i) {
        eng::Entity& e = eng::Entity::Create("Entity" + std::to_string(i));
        e.SetTag(i % 100 == 0 ? "Opponent" : "Untagged");
    }
    eng::Entity::Create("Needle").SetTag("Player");
}

void BM_FindByName(benchmark::State& state) {
    Populate(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(eng::Entity::Find("Needle"));
    eng::Engine::Reset();
}
BENCHMARK(BM_FindByName)->Arg(100)->Arg(10000);

void BM_FindByTag(benchmark::State& state) {
    Populate(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(eng::Entity::FindWithTag("Player"));
    eng::Engine::Reset();
}
BENCHMARK(BM_FindByTag)->Arg(100)->Arg(10000);

// A championship entry as the menu registers it: a named data asset under its position.
class Entry : public eng::Asset {
public:
    explicit Entry(std::string name) : eng::Asset(std::move(name)) {}
};

// N entries registered one after another, then each found once by its path, as the menus do.
// ns_per_entry is the figure: it stays within a small factor as N grows (the caches and the
// allocator, not the registry), where an erase per insert made it grow with N.
void BM_RegisterEntries(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    std::vector<std::string> paths;
    for (int i = 0; i < count; ++i)
        paths.push_back("Championships/Superstock/" + std::to_string(i));
    for (auto _ : state) {
        state.PauseTiming();
        eng::Engine::Reset();
        state.ResumeTiming();
        for (int i = 0; i < count; ++i)
            eng::Assets::CreateData<Entry>(paths[i], paths[i]);
        for (const std::string& path : paths)
            benchmark::DoNotOptimize(eng::Assets::HasData(path));
    }
    state.counters["ns_per_entry"] = benchmark::Counter(
        static_cast<double>(count),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    eng::Engine::Reset();
}
BENCHMARK(BM_RegisterEntries)
    ->DenseRange(25000, 100000, 25000)
    ->Arg(200000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
