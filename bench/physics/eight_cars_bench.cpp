// Eight cars lapping the oval under scripted drivers: the cost of one 0.02 s physics step (the
// Bullet step, every wheel ray and tyre force, the drivers), without and with the cars' extras;
// the lap time of a scripted car; and one hard impact on a car's damage.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "content/cars/car_extras.h"
#include "content/cars/car_templates.h"
#include "content/tracks/oval_track_builder.h"
#include "content/tracks/oval_track_data.h"
#include "engine/assets/assets.h"
#include "engine/core/engine.h"
#include "engine/core/entity.h"
#include "engine/core/instantiate.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/testing/engine_test.h"
#include "engine/testing/temp_dir.h"
#include "game/vehicles/damage/vehicle_damage.h"
#include "tests/content/cars/scripted_driver.h"

namespace {

using content::testing::ScriptedDriver;

constexpr float kStep = 0.02f;
constexpr float kBendSpeed = 18;

struct Race {
    content::OvalTrackData track;
    std::vector<ScriptedDriver*> drivers;
};

// The oval with `cars` superstocks on its grid, each following its column's line.
Race SetUpRace(const eng::testing::TempDir& dataDir, int cars) {
    eng::testing::ResetEngineForTest(dataDir);
    eng::Log::SetEcho(false);
    Race race;
    race.track = *content::LoadOvalTrackData("tracks/oval.json");
    const eng::Entity& root = content::BuildOvalTrack(race.track);
    content::RegisterCarTemplates();
    const auto carTemplate =
        eng::Assets::LoadTemplate(content::CarTemplatePath("Superstock", content::CarRole::AI));
    const auto& grid = root.GetTransform().Find("SpawnPoints")->Children();
    for (int i = 0; i < cars; ++i) {
        const eng::Transform& spawn = *grid.at(static_cast<size_t>(i));
        eng::Entity& car = eng::Instantiate(*carTemplate, spawn.Position(), spawn.Rotation());
        const float line = i % 2 == 0 ? -3.0f : 2.0f;
        race.drivers.push_back(&car.AddComponent<ScriptedDriver>(race.track, line, kBendSpeed));
    }
    return race;
}

// Arg 1: with the cars' extras (their sound, exhausts, smoke and fire feeds, damage); 0: the
// physics and the drivers alone.
void BM_EightCarsPhysicsStep(benchmark::State& state) {
    const eng::testing::TempDir dataDir;
    const Race race = SetUpRace(dataDir, 8);
    for (ScriptedDriver* driver : race.drivers)
        content::SetCarExtrasEnabled(driver->GetEntity(), state.range(0) != 0);
    constexpr int kWarmUp = 150;  // off the grid and rolling
    for (int i = 0; i < kWarmUp; ++i)
        eng::Engine::Tick(kStep);
    int steps = kWarmUp;
    for (auto _ : state) {
        eng::Engine::Tick(kStep);
        ++steps;
    }
    // The cars' mean speed over the run shows they lapped rather than piled up.
    float covered = 0;
    for (const ScriptedDriver* d : race.drivers)
        covered += d->Covered();
    state.counters["mean_speed_mps"] =
        covered / (static_cast<float>(race.drivers.size()) * static_cast<float>(steps) * kStep);
    eng::Engine::Reset();
}
BENCHMARK(BM_EightCarsPhysicsStep)
    ->Unit(benchmark::kMicrosecond)
    ->ArgName("extras")
    ->Arg(0)
    ->Arg(1);

// A standing lap from the front of the grid, then a flying lap, in simulated seconds.
void BM_ScriptedLapTime(benchmark::State& state) {
    for (auto _ : state) {
        const eng::testing::TempDir dataDir;
        const Race race = SetUpRace(dataDir, 1);
        const ScriptedDriver& driver = *race.drivers.front();
        float standing = 0;
        float flying = 0;
        while (driver.Laps() < 1) {
            eng::Engine::Tick(kStep);
            standing += kStep;
        }
        while (driver.Laps() < 2) {
            eng::Engine::Tick(kStep);
            flying += kStep;
        }
        state.counters["standing_lap_s"] = standing;
        state.counters["flying_lap_s"] = flying;
        eng::Engine::Reset();
    }
}
BENCHMARK(BM_ScriptedLapTime)->Unit(benchmark::kMillisecond)->Iterations(1);

// One hard side hit at a front corner, as a car's damage takes it: both body meshes dented
// around the hit and the front wheel beside it bent and turned.
void BM_OneImpact(benchmark::State& state) {
    const eng::testing::TempDir dataDir;
    const Race race = SetUpRace(dataDir, 1);
    eng::Engine::Tick(kStep);
    auto* damage = race.drivers.front()->GetComponent<Dravo::VehicleDamage>();
    if (damage == nullptr) {
        state.SkipWithError("the car has no damage");
        return;
    }
    const Dravo::VehicleImpact hit{{-0.9f, 0.7f, 1.6f}, {30, 0, -4}, {}};
    for (auto _ : state)
        damage->OnImpact(hit);
    eng::Engine::Reset();
}
BENCHMARK(BM_OneImpact)->Unit(benchmark::kMicrosecond);

}  // namespace
