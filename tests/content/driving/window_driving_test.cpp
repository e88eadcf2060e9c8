#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <memory>

#include "content/race/track_scenes.h"
#include "engine/backend/sdl/sdl_backend.h"
#include "engine/core/entity.h"
#include "engine/core/scene.h"
#include "engine/testing/engine_test.h"
#include "game/race/race_manager.h"
#include "game/vehicles/input/input_manager.h"
#include "game/vehicles/physics/vehicle_controller.h"

namespace content {
namespace {

constexpr float kStep = 0.02f;

// Offscreen GL needs no display and the dummy device no sound card; an offscreen window never has
// the focus, so the pad is heard without it.
[[maybe_unused]] const bool kDrivers = [] {
    SDL_setenv("SDL_VIDEODRIVER", "offscreen", 0);
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
    SDL_setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 0);
    return true;
}();

// The oval in a small window, counted down to GO without drawing; then the player drives through
// the window's event queue, as the game is played.
class WindowDrivingTest : public eng::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        eng::WindowSettings settings;
        settings.width = 320;
        settings.height = 240;
        settings.resizable = false;
        backend_ = eng::SdlBackend::Create(settings);
        ASSERT_TRUE(backend_) << "no offscreen GL window";
        RegisterRaceContent();
        ASSERT_TRUE(eng::SceneManager::LoadScene("Oval"));
        RunFrames(1, kStep);
        race_ = Vrek::RaceManager::instance.Get();
        // A calm race, so no rival goes for the player's car while the test drives it.
        race_->_raceType = Vrek::RaceType::Circuit;
        ASSERT_TRUE(RunUntil([&] { return race_->raceStarted; }, 1000, kStep));
        car_ = eng::Entity::FindWithTag("Player")->GetComponent<Dravo::VehicleController>();
    }
    void TearDown() override {
        backend_.reset();
        EngineTest::TearDown();
    }
    // Window frames: events in, a step of the game, a picture out. Returns the top speed seen.
    float Drive(int frames) {
        float fastest = 0;
        for (int i = 0; i < frames; ++i) {
            backend_->Frame(kStep);
            backend_->Present();
            fastest = std::max(fastest, car_->m_speed);
        }
        return fastest;
    }
    static void PushKey(Uint32 type, SDL_Keycode key) {
        SDL_Event event{};
        event.type = type;
        event.key.keysym.sym = key;
        SDL_PushEvent(&event);
    }

    std::unique_ptr<eng::SdlBackend> backend_;
    Vrek::RaceManager* race_ = nullptr;
    Dravo::VehicleController* car_ = nullptr;
};

TEST_F(WindowDrivingTest, TheArrowKeysDriveAndSteerThePlayersCar) {
    const eng::Vec3 start = car_->GetTransform().Position();
    PushKey(SDL_KEYDOWN, SDLK_UP);
    EXPECT_GT(Drive(100), 8) << "two seconds on the throttle";
    EXPECT_FLOAT_EQ(car_->throttleInput, 1);
    EXPECT_GT(eng::Vec3::Distance(start, car_->GetTransform().Position()), 8);

    PushKey(SDL_KEYDOWN, SDLK_LEFT);
    Drive(10);
    EXPECT_LT(car_->steerInput, -0.2f) << "left steers left";
    PushKey(SDL_KEYUP, SDLK_LEFT);
    PushKey(SDL_KEYUP, SDLK_UP);
    PushKey(SDL_KEYDOWN, SDLK_DOWN);
    Drive(15);  // a key axis moves at 3 a second
    EXPECT_GT(car_->brakeInput, 0.5f) << "down brakes while moving";
    PushKey(SDL_KEYUP, SDLK_DOWN);
    Drive(2);
}

TEST_F(WindowDrivingTest, APluggedInPadTakesOverAndItsTriggerDrives) {
    const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0);
    ASSERT_GE(device, 0) << SDL_GetError();
    Drive(1);  // the device-added event opens it
    SDL_Joystick* pad = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
    ASSERT_NE(pad, nullptr);
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 16000);
    const float fastest = Drive(100);
    EXPECT_EQ(Vrek::InputManager::instance->inputDevice,
              Vrek::InputManager::InputDevice::XboxController);
    EXPECT_TRUE(LogContains("Switched to Controller input"));
    EXPECT_GT(fastest, 8);
    EXPECT_GT(car_->steerInput, 0.3f) << "the stick steers right";

    SDL_JoystickDetachVirtual(device);
    Drive(2);  // unplugged while held: the car is let go
    EXPECT_FLOAT_EQ(car_->throttleInput, 0);
}

}  // namespace
}  // namespace content
