// Frames per second of the showcase (the oval, eight cars, the HUD) in a 1280 x 720 window on
// whatever GL the machine has (Mesa's llvmpipe here), and the CPU time of our drawing code.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include "content/scenes/game_scenes.h"
#include "content/scenes/oval_showcase.h"
#include "engine/backend/sdl/sdl_backend.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/scene.h"

#include <filesystem>

namespace {

constexpr float kStep = 1.0f / 60.0f;

void BM_ShowcaseFrame(benchmark::State& state) {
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
    eng::SceneManager::LoadScene(content::kShowcaseScene);
    for (int i = 0; i < 30; ++i) {  // load, settle the cars, warm the caches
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
BENCHMARK(BM_ShowcaseFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

}  // namespace
