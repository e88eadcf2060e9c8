// The per-frame cost of the main menu scene with the engine's frame around it: resting on a
// screen, flying between two screens far apart (the camera step and a panel change every frame),
// and played from the keyboard (the highlight shown, the focus moving); and of the kit garage on
// its car screen (the car turning, the orbit camera, the bars, the widgets). The "allocs" counter
// is heap allocations per frame.
#include <benchmark/benchmark.h>

#include "bench/ui/alloc_counter.h"
#include "content/menus/kit/kit_menu_scene.h"
#include "content/menus/main_menu_scene.h"
#include "content/race/track_scenes.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/render/display.h"
#include "engine/testing/engine_test.h"
#include "engine/testing/temp_dir.h"
#include "game/menus/kit/menu_manager.h"
#include "game/menus/main_menu.h"

namespace {

constexpr float kFrame = 1.0f / 60;

// A menu scene after the race content it lists, up and started.
void LoadMenuScene(const eng::testing::TempDir& data, void (*registerScene)(),
                   std::string_view scene) {
    eng::testing::ResetEngineForTest(data);
    eng::Log::StopCapture();
    eng::Log::SetEcho(false);
    eng::Display::SetSize(1280, 720);
    content::RegisterRaceContent();
    registerScene();
    eng::SceneManager::LoadScene(scene);
    for (int i = 0; i < 3; ++i)
        eng::Engine::Tick(kFrame);
}

Vrek::MainMenu& LoadMenu(const eng::testing::TempDir& data) {
    LoadMenuScene(data, &content::RegisterMainMenuScene, "MainMenu25");
    return *Vrek::MainMenu::instance;
}

void Report(benchmark::State& state, int64_t before) {
    if (!eng::bench::CountingAllocations()) return;
    state.counters["allocs"] =
        benchmark::Counter(static_cast<double>(eng::bench::Allocations() - before),
                           benchmark::Counter::kAvgIterations);
}

void BM_MenuFrameOnTheMainScreen(benchmark::State& state) {
    const eng::testing::TempDir data;
    LoadMenu(data);
    const int64_t before = eng::bench::Allocations();
    for (auto _ : state)
        eng::Engine::Tick(kFrame);
    Report(state, before);
    eng::Engine::Reset();
}
BENCHMARK(BM_MenuFrameOnTheMainScreen)->Unit(benchmark::kMicrosecond);

void BM_MenuFrameFlyingBetweenScreens(benchmark::State& state) {
    const eng::testing::TempDir data;
    Vrek::MainMenu& menu = LoadMenu(data);
    int frame = 0;
    const int64_t before = eng::bench::Allocations();
    for (auto _ : state) {
        // A new screen every second, at the two ends of the hall.
        if (frame++ % 60 == 0)
            menu.state = menu.state == Vrek::MainMenu::State::Options
                             ? Vrek::MainMenu::State::Trophies
                             : Vrek::MainMenu::State::Options;
        eng::Engine::Tick(kFrame);
    }
    Report(state, before);
    eng::Engine::Reset();
}
BENCHMARK(BM_MenuFrameFlyingBetweenScreens)->Unit(benchmark::kMicrosecond);

// Played from the keyboard: the highlight shown and a key pressed twice a second.
void BM_MenuFrameWithTheKeyboard(benchmark::State& state) {
    const eng::testing::TempDir data;
    LoadMenu(data);
    int frame = 0;
    const int64_t before = eng::bench::Allocations();
    for (auto _ : state) {
        const int phase = frame++ % 30;
        if (phase < 2) eng::Input::FeedKey(eng::Key::DownArrow, phase == 0);
        eng::Engine::Tick(kFrame);
    }
    Report(state, before);
    eng::Engine::Reset();
}
BENCHMARK(BM_MenuFrameWithTheKeyboard)->Unit(benchmark::kMicrosecond);

// The kit garage on its car screen, browsing to the next car every second.
void BM_KitMenuFrameOnTheCarScreen(benchmark::State& state) {
    const eng::testing::TempDir data;
    LoadMenuScene(data, &content::RegisterKitMenuScene, Vrek::MenuManager::kSceneName);
    Vrek::MenuManager& menu = *Vrek::MenuManager::instance;
    menu.VehicleSelect();
    int frame = 0;
    const int64_t before = eng::bench::Allocations();
    for (auto _ : state) {
        if (++frame % 60 == 0) menu.NextArrow();
        eng::Engine::Tick(kFrame);
    }
    Report(state, before);
    eng::Engine::Reset();
}
BENCHMARK(BM_KitMenuFrameOnTheCarScreen)->Unit(benchmark::kMicrosecond);

}  // namespace
