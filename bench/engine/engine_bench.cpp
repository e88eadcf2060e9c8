// Engine overhead: the frame loop dispatching updates, and finds in a large scene.
#include <benchmark/benchmark.h>

#include <string>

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

}  // namespace
