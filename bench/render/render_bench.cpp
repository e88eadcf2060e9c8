// Frames per second of the showcase (the oval, eight cars, the HUD), of a race as a player sees it
// and of the race of the damage showcase once its field is knocked about (eight moving cars dented
// and smoking, two burning, two missing a wheel, wall dust and backfires), each in a 1280 x 720
// window on whatever GL the machine has (Mesa's llvmpipe here), with the CPU time of our drawing
// code; the whole race runs beneath the last two.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include "content/scenes/damage_showcase.h"
#include "content/scenes/game_scenes.h"
#include "content/scenes/oval_showcase.h"
#include "engine/backend/sdl/sdl_backend.h"
#include "engine/core/engine.h"
#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/scene.h"
#include "game/race/race_manager.h"
#include "game/race/statistics.h"

#include <filesystem>
#include <memory>
#include <string_view>

namespace {

constexpr float kStep = 1.0f / 60.0f;

// A 1280 x 720 window on SDL's offscreen driver (no display needed: the same llvmpipe context),
// with the game's scenes registered; null when there is no GL.
std::unique_ptr<eng::SdlBackend> OpenWindow(const std::filesystem::path& dataDir) {
    SDL_setenv("SDL_VIDEODRIVER", "offscreen", 0);
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
    eng::Engine::Reset();
    eng::Paths::SetDataDir(dataDir);
    eng::Log::SetEcho(false);
    auto backend = eng::SdlBackend::Create({});
    if (backend) content::RegisterGameScenes();
    return backend;
}

void RunFrames(eng::SdlBackend& backend, int frames) {
    for (int i = 0; i < frames; ++i) {
        backend.Frame(kStep);
        backend.Present();
    }
}

void MeasureFrames(benchmark::State& state, eng::SdlBackend& backend) {
    double drawSeconds = 0;
    for (auto _ : state) {
        backend.Frame(kStep);
        backend.Present();
        glFinish();
        drawSeconds += backend.LastDrawSeconds();
    }
    state.counters["fps"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["renderer_cpu_ms"] =
        benchmark::Counter(drawSeconds * 1000.0 / static_cast<double>(state.iterations()));
    state.SetLabel(reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
}

// Draws `scene` after `warmUp` frames, timing each frame.
void DrawScene(benchmark::State& state, std::string_view scene, int warmUp) {
    const std::filesystem::path dataDir =
        std::filesystem::temp_directory_path() / "ovalteams-bench-render";
    auto backend = OpenWindow(dataDir);
    if (!backend) {
        state.SkipWithError("no GL window");
        return;
    }
    eng::SceneManager::LoadScene(scene);
    RunFrames(*backend, warmUp);
    MeasureFrames(state, *backend);
    backend.reset();
    eng::Engine::Reset();
    std::filesystem::remove_all(dataDir);
}

void BM_ShowcaseFrame(benchmark::State& state) {
    DrawScene(state, content::kShowcaseScene, 30);  // load, settle the cars, warm the caches
}
BENCHMARK(BM_ShowcaseFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

// The race as a player sees it: the oval's race scene from behind the player's car, the HUD and
// the mirror's second pass over it, eight cars racing (the player's driven by the AI from GO).
void BM_RaceFrame(benchmark::State& state) {
    const std::filesystem::path dataDir =
        std::filesystem::temp_directory_path() / "ovalteams-bench-render-race";
    auto backend = OpenWindow(dataDir);
    if (!backend) {
        state.SkipWithError("no GL window");
        return;
    }
    eng::SceneManager::LoadScene("Oval");
    RunFrames(*backend, 2);
    Vrek::RaceManager* race = Vrek::RaceManager::instance.Get();
    if (race == nullptr) {
        state.SkipWithError("the Oval scene holds no race");
        return;
    }
    race->totalLaps = 1000;
    for (int i = 0; i < 600 && !race->raceStarted; ++i)
        RunFrames(*backend, 1);
    if (eng::Entity* player = eng::Entity::FindWithTag("Player")) {
        if (auto* stats = player->GetComponent<Vrek::Statistics>()) stats->AIMode();
    }
    RunFrames(*backend, 300);  // off the grid and spread out
    MeasureFrames(state, *backend);
    backend.reset();
    eng::Engine::Reset();
    std::filesystem::remove_all(dataDir);
}
BENCHMARK(BM_RaceFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

void BM_DamageShowcaseFrame(benchmark::State& state) {
    // Past the countdown, the start and the damage, with the smoke built up.
    DrawScene(state, content::kDamageShowcaseScene, 660);
}
BENCHMARK(BM_DamageShowcaseFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

}  // namespace
