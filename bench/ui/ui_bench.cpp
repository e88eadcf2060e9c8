// The per-frame cost of a HUD of 200 widgets that the game rewrites every frame with the values it
// already shows (texts, fill amounts, slider values, toggles), with the engine's frame around it;
// and the same with the front end's draw list collected each frame. The "allocs" counter is heap
// allocations per frame: unchanged widgets must cost none.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/core/engine.h"
#include "engine/core/entity.h"
#include "engine/core/transform.h"
#include "engine/render/display.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_draw_list.h"

#include "bench/ui/alloc_counter.h"

namespace {

// The pointers refer to components of entities in the engine, so a Hud is used only until the
// Engine::Reset that ends its benchmark.
struct Hud {
    std::vector<eng::Text*> texts;
    std::vector<eng::Image*> bars;
    std::vector<eng::Slider*> sliders;
    std::vector<eng::Toggle*> toggles;
    // Text for texts[i], formatted while building so that Rewrite does no formatting inside the
    // timed loop.
    std::vector<std::string> lines;

    // Writes the same constants and lines on every call. Only the first call, made by BuildHud,
    // can change what a widget holds.
    void Rewrite() {
        for (size_t i = 0; i < texts.size(); ++i)
            texts[i]->SetText(lines[i]);
        for (eng::Image* bar : bars)
            bar->SetFillAmount(0.5f);
        for (eng::Slider* slider : sliders)
            slider->SetValue(0.25f);
        for (eng::Toggle* toggle : toggles)
            toggle->SetIsOn(true);
    }
};

// Lays widgets out 20 to a row, 90 units apart across and 100 between rows. Slot 57 gives column
// 17, row 2, so x = 1530 and y = 200. At 80 x 30 each, neighbouring slots do not overlap.
eng::Entity& Place(const std::string& name, eng::Transform& parent, int i) {
    eng::Entity& e = eng::Entity::Create(name, parent);
    const float x = static_cast<float>(i % 20) * 90.0f, y = static_cast<float>(i / 20) * 100.0f;
    e.AddComponent<eng::RectTransform>().Set({0, 0}, {0, 0}, {0, 0}, {x, y}, {80, 30});
    return e;
}

Hud BuildHud() {
    eng::Engine::Reset();
    eng::Display::SetSize(1920, 1080);
    eng::Entity& canvas = eng::Entity::Create("HUD");
    canvas.AddComponent<eng::Canvas>();
    eng::Transform& root = canvas.GetTransform();
    Hud hud;
    // Each pass adds one widget of each kind. The offsets 0, 50, 100 and 150 give each kind its
    // own 50 slots, so the 200 widgets fill slots 0 to 199 without sharing one.
    for (int i = 0; i < 50; ++i) {
        hud.lines.push_back(fmt::format("Pos {}/8  Lap 2/5  Current 01:23:{:02}", i % 8, i));
        hud.texts.push_back(&Place(fmt::format("Text{}", i), root, i).AddComponent<eng::Text>());
        eng::Image& bar = Place(fmt::format("Bar{}", i), root, 50 + i).AddComponent<eng::Image>();
        bar.SetType(eng::ImageType::Filled);
        hud.bars.push_back(&bar);
        eng::Entity& s = Place(fmt::format("Slider{}", i), root, 100 + i);
        s.AddComponent<eng::Image>();
        hud.sliders.push_back(&s.AddComponent<eng::Slider>());
        eng::Entity& t = Place(fmt::format("Toggle{}", i), root, 150 + i);
        t.AddComponent<eng::Image>();
        hud.toggles.push_back(&t.AddComponent<eng::Toggle>());
    }
    // The first write of the values happens here, outside the timing, so the loops measure only
    // repeated writes.
    hud.Rewrite();
    // Asks each text for its spans once before timing starts; DoNotOptimize keeps the compiler
    // from dropping the result.
    for (const eng::Text* text : hud.texts)
        benchmark::DoNotOptimize(text->Spans().size());
    return hud;
}

// Takes the count read just before the loop and reports the difference averaged over the
// iterations: 600 allocations in 300 frames show as 2. Without counting it adds no counter, since
// a 0 would look like a real result.
void Report(benchmark::State& state, int64_t before) {
    if (!eng::bench::CountingAllocations()) return;
    state.counters["allocs"] =
        benchmark::Counter(static_cast<double>(eng::bench::Allocations() - before),
                           benchmark::Counter::kAvgIterations);
}

void BM_HudOf200WidgetsRewrittenEachFrame(benchmark::State& state) {
    Hud hud = BuildHud();
    // The first frame after building runs before the count is read, so its one-off work stays out
    // of "allocs".
    eng::Engine::Tick(1.0f / 60);
    const int64_t before = eng::bench::Allocations();
    for (auto _ : state) {
        hud.Rewrite();
        eng::Engine::Tick(1.0f / 60);
    }
    Report(state, before);
    eng::Engine::Reset();
}
BENCHMARK(BM_HudOf200WidgetsRewrittenEachFrame)->Unit(benchmark::kMicrosecond);

void BM_HudOf200WidgetsWithDrawList(benchmark::State& state) {
    Hud hud = BuildHud();
    // Declared outside the loop so the same vector is passed in every frame and its storage can be
    // reused; the collection before timing gives it a first fill.
    std::vector<eng::UiDrawItem> drawList;
    eng::CollectUiDrawList(drawList);
    eng::Engine::Tick(1.0f / 60);
    const int64_t before = eng::bench::Allocations();
    for (auto _ : state) {
        hud.Rewrite();
        eng::Engine::Tick(1.0f / 60);
        eng::CollectUiDrawList(drawList);
        // Reads every item as a consumer of the list would, so the walk is part of the timed cost.
        for (const eng::UiDrawItem& item : drawList)
            benchmark::DoNotOptimize(item.screenRect);
    }
    Report(state, before);
    eng::Engine::Reset();
}
BENCHMARK(BM_HudOf200WidgetsWithDrawList)->Unit(benchmark::kMicrosecond);

}  // namespace
