#include <SDL.h>
#include <gtest/gtest.h>

#include <fmt/core.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "content/race/track_scenes.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_system.h"
#include "engine/backend/sdl/sdl_backend.h"
#include "engine/backend/sdl/sdl_window.h"
#include "engine/core/engine.h"
#include "engine/core/entity.h"
#include "engine/core/scene.h"
#include "engine/platform/application.h"
#include "engine/render/camera.h"
#include "engine/render/display.h"
#include "engine/testing/engine_test.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/race/race_manager.h"
#include "game/race/race_ui.h"
#include "game/race/statistics.h"
#include "game/vehicles/camera/camera_manager.h"
#include "tests/content/race/race_scene_setup.h"

namespace content {
namespace {

// Runs during static initialisation, so the variables are in place before a test creates a window.
// The final 0 keeps a value that is already set, so a driver picked in the environment wins.
[[maybe_unused]] const bool kDrivers = [] {
    SDL_setenv("SDL_VIDEODRIVER", "offscreen", 0);
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
    return true;
}();

struct WindowSize {
    const char* name;
    int width;
    int height;
};
// A desktop window and a phone held sideways.
constexpr WindowSize kSizes[] = {{"desktop", 1280, 720}, {"phone", 844, 390}};

// Text smaller than this many pixels is hard to read on any screen.
constexpr float kSmallestReadable = 10;

class RaceHudTest : public eng::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterRaceContent();
    }
    // A fresh engine drawing the oval's race in a window of that size; empty when either fails.
    std::unique_ptr<eng::SdlBackend> OvalInRaceWindow(const WindowSize& size) {
        auto backend = RaceWindow(size);
        if (!backend || !eng::SceneManager::LoadScene("Oval")) return nullptr;
        return backend;
    }
    // A fresh engine with the race's scenes and a window of that size, no scene loaded yet.
    std::unique_ptr<eng::SdlBackend> RaceWindow(const WindowSize& size) {
        eng::testing::ResetEngineForTest(DataDir());
        RegisterRaceContent();
        eng::WindowSettings settings;
        settings.width = size.width;
        settings.height = size.height;
        settings.resizable = false;
        return eng::SdlBackend::Create(settings);
    }
    // A fresh engine with the oval's race laid out for a screen of that size, no window.
    bool OvalLaidOutFor(const WindowSize& size) {
        eng::testing::ResetEngineForTest(DataDir());
        RegisterRaceContent();
        eng::Display::SetSize(size.width, size.height);
        if (!eng::SceneManager::LoadScene("Oval")) return false;
        RunFrames(2);
        return true;
    }
    static eng::Rect RectOf(const std::string& path) {
        const eng::Entity* hud = eng::Entity::Find("RaceHUD");
        const eng::Transform* found = hud != nullptr ? hud->GetTransform().Find(path) : nullptr;
        EXPECT_NE(found, nullptr) << path;
        return found != nullptr ? eng::RectTransform::ScreenRectOf(found->GetEntity())
                                : eng::Rect{};
    }
    static bool Inside(eng::Rect r, int width, int height) {
        return r.x >= 0 && r.y >= 0 && r.XMax() <= width && r.YMax() <= height;
    }
    static bool Overlap(eng::Rect a, eng::Rect b) {
        return a.x < b.XMax() && b.x < a.XMax() && a.y < b.YMax() && b.y < a.YMax();
    }
};

TEST_F(RaceHudTest, PanelsFitTheScreenApartAndTextStaysReadable) {
    const std::vector<std::string> boxes = {"RacePanel/Position",    "RacePanel/Lap",
                                            "RacePanel/Times",       "RacePanel/InRaceStandings",
                                            "RacePanel/Speedometer", "RacePanel/RearViewMirror",
                                            "RacePanel/Pause"};
    for (const WindowSize& size : kSizes) {
        SCOPED_TRACE(size.name);
        ASSERT_TRUE(OvalLaidOutFor(size));
        for (size_t i = 0; i < boxes.size(); ++i) {
            const eng::Rect a = RectOf(boxes[i]);
            EXPECT_TRUE(Inside(a, size.width, size.height)) << boxes[i];
            for (size_t j = i + 1; j < boxes.size(); ++j)
                EXPECT_FALSE(Overlap(a, RectOf(boxes[j]))) << boxes[i] << " / " << boxes[j];
        }
        EXPECT_TRUE(Inside(RectOf("GridPanel"), size.width, size.height));
        const float scale =
            eng::Entity::Find("RaceHUD")->GetComponent<eng::Canvas>()->ScaleFactor();
        for (const eng::Text* text :
             eng::Entity::Find("RaceHUD")->GetComponentsInChildren<eng::Text>(true))
            EXPECT_GE(text->FontSize() * scale, kSmallestReadable) << text->GetEntity().Name();
    }
}

// Both layouts of the on-screen driving controls sit in the screen, clear of the HUD's readouts
// and the stalled notice, and clear of each other.
TEST_F(RaceHudTest, TheDrivingControlsStandClearOfTheHud) {
    const std::vector<std::string> hud = {
        "RacePanel/Position",        "RacePanel/Lap",         "RacePanel/Times",
        "RacePanel/InRaceStandings", "RacePanel/Speedometer", "RacePanel/RearViewMirror",
        "RacePanel/Pause",           "RacePanel/Stalled",     "RacePanel/WhiteFlag"};
    const std::string controls = "DrivingControls/TouchControls/";
    const std::vector<std::vector<std::string>> layouts = {
        {"TouchPanel/Accelerate", "TouchPanel/Handbrake", "TouchJoystick", "TouchBrake",
         "SwitchCamera"},
        {"TiltPanel/Accelerate", "TiltPanel/Handbrake", "TiltBrake", "SwitchCamera"}};
    for (const WindowSize& size : kSizes) {
        SCOPED_TRACE(size.name);
        ASSERT_TRUE(OvalLaidOutFor(size));
        for (const auto& layout : layouts) {
            for (size_t i = 0; i < layout.size(); ++i) {
                const eng::Rect a = RectOf(controls + layout[i]);
                EXPECT_TRUE(Inside(a, size.width, size.height)) << layout[i];
                for (const std::string& box : hud)
                    EXPECT_FALSE(Overlap(a, RectOf(box))) << layout[i] << " / " << box;
                for (size_t j = i + 1; j < layout.size(); ++j)
                    EXPECT_FALSE(Overlap(a, RectOf(controls + layout[j])))
                        << layout[i] << " / " << layout[j];
            }
        }
    }
}

// Renders the countdown at both sizes (the pictures stay in the test's folder to look at) and
// finds the big yellow number in the middle of the screen.
TEST_F(RaceHudTest, TheCountdownDrawsInTheWindow) {
    for (const WindowSize& size : kSizes) {
        SCOPED_TRACE(size.name);
        auto backend = OvalInRaceWindow(size);
        ASSERT_TRUE(backend);
        // Coarse frames (the physics still steps at 0.02 s): 5.2 s in, the "2" is up.
        constexpr float kStep = 0.05f;
        for (int i = 0; i < 103; ++i) {
            backend->Frame(kStep);
            backend->Present();
        }
        backend->Frame(kStep);
        EXPECT_EQ(Vrek::RaceUI::instance->racingUI.countdown->GetText(), "2");
        const auto pixels = backend->Window().ReadPixels();
        int yellow = 0;
        for (int y = size.height / 4; y < size.height * 3 / 4; ++y) {
            for (int x = size.width / 3; x < size.width * 2 / 3; ++x) {
                const eng::Rgba8 p = pixels[static_cast<size_t>(y * size.width + x)];
                yellow += p.r > 220 && p.g > 170 && p.g < 230 && p.b < 110 ? 1 : 0;
            }
        }
        EXPECT_GT(yellow, size.width * size.height / 1000) << "the number is big on screen";
        EXPECT_TRUE(backend->SaveScreenshot(fmt::format("hud-{}.png", size.name)));
        backend.reset();
    }
}

// The touch layout over the race on a phone, rendered at both sizes (pictures left in the test's
// folder; docs/images/touch-controls.png is the phone's): the green pedal is on the screen.
TEST_F(RaceHudTest, TheTouchControlsDrawOnAPhone) {
    for (const WindowSize& size : kSizes) {
        SCOPED_TRACE(size.name);
        auto backend = OvalInRaceWindow(size);
        ASSERT_TRUE(backend);
        eng::Application::SetPlatformForTesting(eng::RuntimePlatform::Android);
        for (int i = 0; i < 160; ++i) {  // past GO
            backend->Frame(0.05f);
            backend->Present();
        }
        backend->Frame(0.05f);
        ASSERT_EQ(Vrek::RaceManager::instance->_raceState, Vrek::RaceState::Racing);
        const eng::Rect gas = RectOf("DrivingControls/TouchControls/TouchPanel/Accelerate");
        const auto pixels = backend->Window().ReadPixels();
        int green = 0;
        // The pixels' rows run from the top, the screen's rectangles from the bottom.
        for (int y = static_cast<int>(gas.y); y < static_cast<int>(gas.YMax()); ++y) {
            const int row = size.height - 1 - y;
            for (int x = static_cast<int>(gas.x); x < static_cast<int>(gas.XMax()); ++x) {
                const eng::Rgba8 p = pixels[static_cast<size_t>(row * size.width + x)];
                green += p.g > p.r + 20 && p.g > p.b + 20 ? 1 : 0;
            }
        }
        EXPECT_GT(green, static_cast<int>(gas.width * gas.height) / 3) << "the pedal shows";
        EXPECT_TRUE(backend->SaveScreenshot(fmt::format("touch-controls-{}.png", size.name)));
        backend.reset();
    }
}

// A time trial on the oval, the AI driving the player's car, until the ghost of the best lap runs
// alongside it; the player camera's chase view rendered at 1280 x 720 (the picture is left in the
// test's folder and is docs/images/time-trial-ghost.png). The ghost is in the camera's view and
// drawn: the picture changes when it is hidden.
TEST_F(RaceHudTest, TheTimeTrialsGhostDrawsBesideThePlayer) {
    constexpr float kStep = 0.02f;  // one physics step a frame
    const WindowSize& size = kSizes[0];
    auto backend = RaceWindow(size);
    ASSERT_TRUE(backend);
    ASSERT_TRUE(
        testing::LoadRaceScene("Oval", testing::TimeTrialOf(5), [] { eng::Engine::Tick(kStep); }));
    const eng::Transform& player = testing::StartTimeTrial().GetTransform();
    const auto ghost = [] { return Vrek::RaceManager::instance->activeGhostCar.Get(); };
    // Close beside the player's car, clear of it.
    const auto alongside = [&] {
        if (ghost() == nullptr) return false;
        const eng::Vec3 seen = player.InverseTransformPoint(ghost()->GetTransform().Position());
        return std::fabs(seen.x) > 2.5f && std::fabs(seen.x) < 4 && seen.z > -3 && seen.z < 8;
    };
    ASSERT_TRUE(RunUntil(alongside, 5 * 60 * 50, kStep)) << "the ghost never came alongside";

    const eng::Camera* camera = eng::Camera::Main();
    ASSERT_EQ(camera, Vrek::CameraManager::instance->playerCamera.Get());
    const eng::Vec3 onScreen = camera->WorldToViewportPoint(ghost()->GetTransform().Position());
    EXPECT_GT(onScreen.z, 0) << "in front of the camera";
    EXPECT_TRUE(onScreen.x > 0.1f && onScreen.x < 0.9f && onScreen.y > 0.1f && onScreen.y < 0.9f)
        << onScreen.x << ", " << onScreen.y;
    // Two pictures of the same moment (no time passes), with the ghost and without it.
    backend->Frame(0);
    const auto withGhost = backend->Window().ReadPixels();
    EXPECT_TRUE(backend->SaveScreenshot("time-trial-ghost.png"));
    ghost()->SetActive(false);
    backend->Frame(0);
    const auto withoutGhost = backend->Window().ReadPixels();
    ghost()->SetActive(true);
    ASSERT_EQ(withGhost.size(), withoutGhost.size());
    int changed = 0;
    for (size_t i = 0; i < withGhost.size(); ++i) {
        const eng::Rgba8 a = withGhost[i];
        const eng::Rgba8 b = withoutGhost[i];
        changed += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 24 ? 1 : 0;
    }
    EXPECT_GT(changed, size.width * size.height / 200) << "the ghost shows: " << changed;
    backend.reset();
}

// The sound of the grid up to the start, as SDL's disk driver records what reaches the device:
// eight engines revving and the music, never at full scale.
TEST_F(RaceHudTest, TheGridToTheStartSoundsBelowFullScale) {
    const std::string recording = (DataDir().Path() / "grid.raw").string();
    SDL_setenv("SDL_AUDIODRIVER", "disk", 1);
    SDL_setenv("SDL_DISKAUDIOFILE", recording.c_str(), 1);
    auto backend = OvalInRaceWindow(kSizes[0]);
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_TRUE(backend);
    const auto countVoices = [](std::string_view prefix) {
        int n = 0;
        for (const eng::Voice& v : eng::AudioSystem::Get().PlayingVoices())
            n += v.clip != nullptr && v.clip->Name().starts_with(prefix) && v.gain > 0 ? 1 : 0;
        return n;
    };
    int mostEngines = 0;
    bool music = false;
    const Vrek::RaceManager* race = nullptr;
    for (int i = 0; i < 400 && !(race != nullptr && race->raceStarted); ++i) {
        backend->Frame(0.05f);
        backend->Present();
        race = Vrek::RaceManager::instance.Get();
        mostEngines = std::max(mostEngines, countVoices("EngineNote"));
        music = music || countVoices("music_") > 0;
    }
    ASSERT_TRUE(race != nullptr && race->raceStarted);
    EXPECT_GE(mostEngines, 8) << "every car's note, a loop or two each";
    EXPECT_TRUE(music);
    backend.reset();  // closes the device and its file

    std::ifstream file(recording, std::ios::binary);
    ASSERT_TRUE(file) << recording;
    std::vector<float> samples;
    float sample = 0;
    while (file.read(reinterpret_cast<char*>(&sample), sizeof sample))
        samples.push_back(sample);
    ASSERT_GT(samples.size(), 48000u) << "at least a second was recorded";
    float peak = 0;
    for (const float v : samples)
        peak = std::max(peak, std::fabs(v));
    EXPECT_GT(peak, 0.05f) << "it was heard";
    EXPECT_LT(peak, 1.0f) << "and never clipped";
}

// The race-complete panel once the finish is worked out, rendered at both sizes (pictures left in
// the test's folder): the table fills its eight rows in finishing order, inside the screen.
TEST_F(RaceHudTest, TheResultsTableDrawsInTheWindow) {
    for (const WindowSize& size : kSizes) {
        SCOPED_TRACE(size.name);
        auto backend = OvalInRaceWindow(size);
        ASSERT_TRUE(backend);
        for (int i = 0; i < 45; ++i)  // past the start's fade
            backend->Frame(0.05f);
        Vrek::RaceManager& race = *Vrek::RaceManager::instance;
        const auto& cars = race.allDrivers;
        ASSERT_EQ(cars.size(), 8u);
        for (size_t i = 0; i < cars.size(); ++i) {
            auto& stats = *cars[i]->GetComponent<Vrek::Statistics>();
            stats.rank = static_cast<int>(i) + 1;
            stats.finishedRace = i < 3;
            stats.totalRaceTime = fmt::format("05:1{}:42", i);
            stats.bestLapTime = "00:24:87";
        }
        race.raceCompleted = true;
        race.SwitchRaceState(Vrek::RaceState::Complete);
        race.SimulateFinishingPositions();
        backend->Frame(0.05f);
        backend->Present();
        backend->Frame(0.05f);
        const auto& rows = Vrek::RaceUI::instance->raceResults;
        ASSERT_EQ(rows.size(), 8u);
        for (size_t i = 0; i < rows.size(); ++i)
            EXPECT_EQ(rows[i].position->GetText(), std::to_string(i + 1));
        EXPECT_EQ(rows[7].progress->GetText(), "Finished")
            << "the worked-out finish places every car";
        EXPECT_TRUE(Inside(RectOf("RaceCompletePanel/RaceResults"), size.width, size.height));
        EXPECT_TRUE(backend->SaveScreenshot(fmt::format("results-{}.png", size.name)));
        backend.reset();
    }
}

}  // namespace
}  // namespace content
