// Frames per second of the showcase (the oval, eight cars, the HUD) in a 1280 x 720 window on
// whatever GL the machine has (Mesa's llvmpipe here), and the CPU time of our drawing code; then
// the same for the race of the damage showcase once its field is knocked about (eight moving cars
// dented and smoking, two burning, two missing a wheel, wall dust and backfires), the whole race
// running beneath.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include "content/scenes/damage_showcase.h"
#include "content/scenes/game_scenes.h"
#include "content/scenes/oval_showcase.h"
#include "engine/backend/sdl/sdl_backend.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/scene.h"

#include <filesystem>
#include <string_view>

namespace {

constexpr float kStep = 1.0f / 60.0f;

// Draws `scene` after `warmUp` frames, timing each frame.
void DrawScene(benchmark::State& state, std::string_view scene, int warmUp) {
    // No display needed: SDL's offscreen driver gives the same llvmpipe context.
    SDL_setenv("SDL_VIDEODRIVER", "offscreen", 0);
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
    const std::filesystem::path dataDir =
        std::filesystem::temp_directory_path() / "ovalteams-bench-render";
    eng::Engine::Reset();
    eng::Paths::SetDataDir(dataDir);
    eng::Log::SetEcho(false);
    auto backend = eng::SdlBackend::Create({});
    if (!backend) {
        state.SkipWithError("no GL window");
        return;
    }
    content::RegisterGameScenes();
    eng::SceneManager::LoadScene(scene);
    for (int i = 0; i < warmUp; ++i) {
        backend->Frame(kStep);
        backend->Present();
    }
    double drawSeconds = 0;
    for (auto _ : state) {
        backend->Frame(kStep);
        backend->Present();
        glFinish();
        drawSeconds += backend->LastDrawSeconds();
    }
    state.counters["fps"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["renderer_cpu_ms"] =
        benchmark::Counter(drawSeconds * 1000.0 / static_cast<double>(state.iterations()));
    state.SetLabel(reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    backend.reset();
    eng::Engine::Reset();
    std::filesystem::remove_all(dataDir);
}

void BM_ShowcaseFrame(benchmark::State& state) {
    DrawScene(state, content::kShowcaseScene, 30);  // load, settle the cars, warm the caches
}
BENCHMARK(BM_ShowcaseFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

void BM_DamageShowcaseFrame(benchmark::State& state) {
    // Past the countdown, the start and the damage, with the smoke built up.
    DrawScene(state, content::kDamageShowcaseScene, 660);
}
BENCHMARK(BM_DamageShowcaseFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

}  // namespace
