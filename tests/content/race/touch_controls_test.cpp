/*
 * Presses the on-screen race controls and follows each press from the button or stick, through the
 * virtual input axes, to the engine and the car. The first fixture loads the whole oval scene,
 * where saved options and the platform decide which layout is shown and wired; both have to be set
 * before the scene loads. The second builds a bare control manager with one button per action, to
 * check the wiring when parts such as the HUD are absent. Input state is shared by the whole
 * engine, so the tests also check that a control lets go when it is hidden, switched off or no
 * longer held by a pointer.
 */
#include <gtest/gtest.h>

#include <fmt/core.h>

#include <string>

#include "content/race/track_scenes.h"
#include "engine/core/entity.h"
#include "engine/core/instantiate.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/input/virtual_input.h"
#include "engine/platform/application.h"
#include "engine/storage/player_prefs.h"
#include "engine/testing/engine_test.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_pointer.h"
#include "game/race/controls/mobile_control_manager.h"
#include "game/race/controls/player_control.h"
#include "game/race/race_manager.h"
#include "game/race/race_types.h"
#include "game/race/race_ui.h"
#include "game/vehicles/engine_audio/simulated_engine.h"
#include "game/vehicles/input/input_manager.h"
#include "game/vehicles/input/touch_joystick.h"
#include "game/vehicles/input/ui_button.h"
#include "game/vehicles/physics/vehicle_controller.h"

namespace content {
namespace {

using Vrek::UIButton;
using Action = UIButton::ButtonAction;

// Frames in one second of play, the unit for both RunFrames and the RunUntil limits: kSecond / 2
// is 30 frames and 10 * kSecond gives up after 600.
constexpr int kSecond = 60;

// The race's on-screen controls in the oval's scene, on a phone unless a test says otherwise.
class TouchControlsTest : public eng::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterRaceContent();
        // A test that wants another platform has to override this before it calls LoadOval.
        eng::Application::SetPlatformForTesting(eng::RuntimePlatform::Android);
    }

    void LoadOval() {
        ASSERT_TRUE(eng::SceneManager::LoadScene("Oval"));
        // A few frames let the scene's objects start and the controls be wired before a test looks
        // at them.
        RunFrames(3);
    }
    // The controls' object, or one below it by path.
    static eng::Entity& Controls(std::string_view path = "") {
        // Controls("TiltBrake") looks for DrivingControls/TouchControls/TiltBrake, while an empty
        // path adds no slash and gives the parent itself. The search also reaches objects that are
        // switched off, which the tests need to read ActiveSelf on the hidden layout.
        const std::string full =
            fmt::format("DrivingControls/TouchControls{}{}", path.empty() ? "" : "/", path);
        eng::Transform* found = eng::Entity::Find("RaceHUD")->GetTransform().Find(full);
        EXPECT_NE(found, nullptr) << full;
        return found->GetEntity();
    }
    // The slots that the control manager fills with the buttons and the stick in use.
    static Vrek::InputManager::MobileInput& Mobile() {
        return Vrek::InputManager::instance->mobileInput;
    }
    static eng::Entity& Player() { return *eng::Entity::FindWithTag(Vrek::kPlayerTag); }
    // Pointer calls take screen positions, so a press is aimed at the middle of the control's
    // rectangle on screen.
    static eng::Vec2 CentreOf(const eng::Entity& e) {
        return eng::RectTransform::ScreenRectOf(e).Center();
    }
};

TEST_F(TouchControlsTest, TheOptionsChooseTheSteeringAndTheLayout) {
    struct Case {
        const char* tiltSteer;    // nullptr: missing
        const char* controlType;  // nullptr: missing
        bool tilt;                // tilt steering with the tilt brake
        bool tiltPanel;
    };
    // The two options act independently. TiltSteer picks the rig, the brake and the stick, while
    // MobileControlType picks the panel, so the last two cases mix them: "True" with "Touch" tilts
    // on the touch panel, and a missing TiltSteer with "Tilt" keeps the stick on the tilt panel.
    // Any text other than "True" or "Tilt" counts as touch.
    const Case cases[] = {
        {nullptr, nullptr, false, false}, {"True", "Tilt", true, true},
        {"False", "Touch", false, false}, {"Other", "Other", false, false},
        {"True", "Touch", true, false},   {nullptr, "Tilt", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("TiltSteer {}, MobileControlType {}",
                                 c.tiltSteer ? c.tiltSteer : "missing",
                                 c.controlType ? c.controlType : "missing"));
        eng::testing::ResetEngineForTest(DataDir());
        // The reset undoes the fixture's own set-up, so the race content and the Android platform
        // have to be put in place again for every case.
        SetUp();
        eng::PlayerPrefs::DeleteAll();  // the last case's options are on disk
        if (c.tiltSteer) eng::PlayerPrefs::SetString("TiltSteer", c.tiltSteer);
        if (c.controlType) eng::PlayerPrefs::SetString("MobileControlType", c.controlType);
        LoadOval();
        EXPECT_EQ(eng::VirtualInput::IsRigActive(eng::VirtualInput::kTiltRig), c.tilt);
        EXPECT_EQ(Controls("TiltBrake").ActiveSelf(), c.tilt);
        EXPECT_EQ(Controls("TouchBrake").ActiveSelf(), !c.tilt);
        EXPECT_EQ(Controls("TouchJoystick").ActiveSelf(), !c.tilt);
        EXPECT_EQ(Controls("TiltPanel").ActiveSelf(), c.tiltPanel);
        EXPECT_EQ(Controls("TouchPanel").ActiveSelf(), !c.tiltPanel);
        // A missing control type is written back as "Touch" when the scene loads; a missing
        // TiltSteer is not checked here.
        if (!c.controlType) {
            EXPECT_EQ(eng::PlayerPrefs::GetString("MobileControlType"), "Touch");
        }
        const auto& control = *Player().GetComponent<Vrek::PlayerControl>();
        // The car's steer type follows MobileControlType and not TiltSteer. In the case "True"
        // with "Touch" the tilt rig is on, yet TouchSteer is expected.
        const bool tiltSteerType = c.controlType != nullptr && std::string(c.controlType) == "Tilt";
        EXPECT_EQ(control.mobileSteerType, tiltSteerType
                                               ? Vrek::PlayerControl::MobileSteerType::TiltToSteer
                                               : Vrek::PlayerControl::MobileSteerType::TouchSteer);
        // The shown layout's buttons are the ones wired.
        const char* panel = c.tiltPanel ? "TiltPanel/Accelerate" : "TouchPanel/Accelerate";
        EXPECT_EQ(Mobile().accelerate.Get(), Controls(panel).GetComponent<UIButton>());
        EXPECT_EQ(Mobile().brake.Get(),
                  Controls(c.tilt ? "TiltBrake" : "TouchBrake").GetComponent<UIButton>());
        // With tilt steering the joystick slot must be empty, not merely point to a hidden stick.
        EXPECT_EQ(static_cast<bool>(Mobile().steerJoystick), !c.tilt);
    }
}

TEST_F(TouchControlsTest, ATiltRaceThenATouchRaceSwitchesTheRigOffAgain) {
    eng::PlayerPrefs::SetString("TiltSteer", "True");
    LoadOval();
    ASSERT_TRUE(eng::VirtualInput::IsRigActive(eng::VirtualInput::kTiltRig));
    // There is no engine reset between the two races, so the rig switched on by the first is still
    // on when the second loads and has to be turned off by that load.
    eng::PlayerPrefs::SetString("TiltSteer", "False");
    LoadOval();
    EXPECT_FALSE(eng::VirtualInput::IsRigActive(eng::VirtualInput::kTiltRig));
}

TEST_F(TouchControlsTest, ADesktopShowsTheControlsOnlyOnceItsScreenIsTouched) {
    eng::Application::SetPlatformForTesting(eng::RuntimePlatform::Linux);
    LoadOval();
    Vrek::RaceManager& race = *Vrek::RaceManager::instance;
    ASSERT_TRUE(RunUntil([&] { return race._raceState == Vrek::RaceState::Racing; }, 10 * kSecond));
    // The panel around the controls is showing by now, so if the controls are off further down, it
    // is for want of a touch and not because the race hides its whole panel.
    ASSERT_TRUE(Vrek::RaceUI::instance->controlUIPanel->ActiveSelf());
    eng::Input::FeedMouseButton(0, true);  // the mouse is no touch
    // The mouse may also arrive as a touch under its own finger number, and that must not count
    // either. Finger 1 below is a real one.
    eng::Input::FeedTouch(eng::Input::kMouseFinger, eng::TouchPhase::Began, {5, 5});
    RunFrames(2);
    EXPECT_FALSE(Controls().ActiveSelf());
    eng::Input::FeedTouch(1, eng::TouchPhase::Began, {5, 5});
    RunFrames(2);
    EXPECT_TRUE(Controls().ActiveSelf());
}

TEST_F(TouchControlsTest, AHeldAccelerateRevsAndDrivesTheCarKeysStillDriveAndHidingLetsGo) {
    LoadOval();
    Vrek::RaceManager& race = *Vrek::RaceManager::instance;
    // Revving is allowed before the race starts, so this stretch tests the engine while the car is
    // still on the grid.
    ASSERT_TRUE(RunUntil([&] { return race.canRev; }, 10 * kSecond));
    const eng::Entity& gas = Controls("TouchPanel/Accelerate");
    eng::UiPointer::Down(CentreOf(gas), 1);
    const auto& button = *gas.GetComponent<UIButton>();
    ASSERT_TRUE(button.IsHeld());
    EXPECT_FLOAT_EQ(eng::VirtualInput::GetAxis("Vertical"), 1) << "a held accelerate shows there";
    const auto& engine = *Player().GetComponent<Dravo::SimulatedEngine>();
    RunFrames(kSecond / 2);
    EXPECT_GT(engine.rpm, 2000) << "it revs the engine on the grid";

    eng::UiPointer::Up(CentreOf(gas), 1);
    EXPECT_FALSE(button.IsHeld());
    // Any offset left on the axis would keep the throttle open with no finger on the button.
    EXPECT_FLOAT_EQ(eng::VirtualInput::AxisOffset("Vertical"), 0);

    ASSERT_TRUE(RunUntil([&] { return race.raceStarted; }, 10 * kSecond));
    const auto& car = *Player().GetComponent<Dravo::VehicleController>();
    // A fed key stays down until it is fed as released, so it covers all the frames in between.
    eng::Input::FeedKey(eng::Key::UpArrow, true);
    RunFrames(kSecond / 2);
    EXPECT_GT(car.m_speed, 2) << "the keys still drive";
    eng::Input::FeedKey(eng::Key::UpArrow, false);
    RunFrames(kSecond / 2);  // the key's axis falls back
    // The car is still rolling from the keys, so the button has to add speed on top: from a
    // coasting speed of 3 it must pass 5.
    const float coasting = car.m_speed;
    eng::UiPointer::Down(CentreOf(gas), 1);
    RunFrames(kSecond / 2);
    EXPECT_TRUE(button.IsHeld());
    EXPECT_GT(car.m_speed, coasting + 2) << "and so does the held accelerate";
    eng::UiPointer::Up(CentreOf(gas), 1);

    eng::UiPointer::Down(CentreOf(gas), 2);
    ASSERT_TRUE(button.IsHeld());
    Vrek::RaceUI::instance->PauseResume();  // the pause menu hides the controls
    // The finger is still down here. The button needs a frame to let go after its panel is hidden.
    RunFrames(1);
    EXPECT_FALSE(Vrek::RaceUI::instance->controlUIPanel->ActiveSelf());
    EXPECT_FALSE(button.IsHeld()) << "a hidden button lets go";
    EXPECT_FLOAT_EQ(eng::VirtualInput::AxisOffset("Vertical"), 0);
    eng::UiPointer::Up(CentreOf(gas), 2);
}

TEST_F(TouchControlsTest, TheStickSteersAndTwoFingersHoldTwoControls) {
    LoadOval();
    const eng::Entity& stick = Controls("TouchJoystick");
    const eng::Rect pad = eng::RectTransform::ScreenRectOf(stick);
    eng::UiPointer::Down(pad.Center(), 1);
    eng::UiPointer::Move({pad.XMax(), pad.Center().y}, 1);
    EXPECT_FLOAT_EQ(eng::VirtualInput::GetAxis("Horizontal"), 1);
    eng::UiPointer::Down(CentreOf(Controls("TouchPanel/Handbrake")), 2);
    EXPECT_FLOAT_EQ(eng::VirtualInput::GetAxis("Jump"), 1);
    // A quarter of the way across the pad is halfway from its centre to the left edge: (0.25 -
    // 0.5) / 0.5 = -0.5.
    eng::UiPointer::Move({pad.x + pad.width / 4, pad.Center().y}, 1);
    EXPECT_NEAR(eng::VirtualInput::GetAxis("Horizontal"), -0.5f, 1e-3f);
    // The pointer number ties this release to the stick, so finger 2 keeps its hold on the
    // handbrake although the position given belongs to neither control.
    eng::UiPointer::Up({0, 0}, 1);
    EXPECT_FLOAT_EQ(eng::VirtualInput::GetAxis("Horizontal"), 0) << "the stick springs back";
    EXPECT_FLOAT_EQ(eng::VirtualInput::GetAxis("Jump"), 1) << "the other finger still holds";
    // Finger 2 is never lifted: switching the button off has to end the press by itself on the
    // next frame.
    Controls("TouchPanel/Handbrake").GetComponent<UIButton>()->SetInteractable(false);
    RunFrames(1);
    EXPECT_FLOAT_EQ(eng::VirtualInput::GetAxis("Jump"), 0) << "a button switched off lets go";
}

// The manager on its own: every action wired once, whatever the scene lacks.
class ButtonWiringTest : public eng::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The input manager has to exist before any wiring, because the buttons are stored in the
        // mobileInput of its instance.
        eng::Entity::Create("InputManager").AddComponent<Vrek::InputManager>();
        eng::Entity& root = eng::Entity::Create("Controls");
        manager_ = &root.AddComponent<Vrek::MobileControlManager>();
        // The numbers 0 to 8 are cast straight to the button actions, and the same number goes
        // into the object's name, from which ButtonOf finds it again. A new action needs this
        // bound raised.
        for (int action = 0; action <= 8; ++action) {
            eng::Entity& e =
                eng::Entity::Create(fmt::format("Button{}", action), root.GetTransform());
            e.AddComponent<UIButton>().buttonAction = static_cast<Action>(action);
        }
        eng::Entity& hidden = eng::Entity::Create("Hidden", root.GetTransform());
        // This extra button keeps its default action and sits under an inactive parent, so the
        // wiring has to pass it over in favour of a visible one.
        eng::Entity::Create("Spare", hidden.GetTransform()).AddComponent<UIButton>();
        hidden.SetActive(false);
        eng::Entity& car = eng::Entity::Create("Car");
        car.SetTag(Vrek::kPlayerTag);
        control_ = &car.AddComponent<Vrek::PlayerControl>();
    }
    UIButton& ButtonOf(Action action) const {
        return *manager_->GetTransform()
                    .Find(fmt::format("Button{}", static_cast<int>(action)))
                    ->GetEntity()
                    .GetComponent<UIButton>();
    }
    // Plain pointers to components that belong to their entities; the fixture does not own or
    // delete them.
    Vrek::MobileControlManager* manager_ = nullptr;
    Vrek::PlayerControl* control_ = nullptr;
};

TEST_F(ButtonWiringTest, EachActionIsWiredOnceAndPauseWaitsForAHud) {
    RunFrames(1);  // the car's start hands it to the manager
    ASSERT_EQ(manager_->playerControl.Get(), control_);
    const auto& mobile = Vrek::InputManager::instance->mobileInput;
    EXPECT_EQ(mobile.accelerate.Get(), &ButtonOf(Action::Accelerate)) << "not the hidden one";
    EXPECT_EQ(mobile.brake.Get(), &ButtonOf(Action::Brake));
    EXPECT_EQ(mobile.handBrake.Get(), &ButtonOf(Action::Handbrake));
    EXPECT_EQ(mobile.steerLeft.Get(), &ButtonOf(Action::SteerLeft));
    EXPECT_EQ(mobile.steerRight.Get(), &ButtonOf(Action::SteerRight));
    EXPECT_EQ(mobile.nitro.Get(), &ButtonOf(Action::Nitro));
    EXPECT_EQ(ButtonOf(Action::Respawn).OnClick().ListenerCount(), 1u);
    EXPECT_EQ(ButtonOf(Action::SwitchCamera).OnClick().ListenerCount(), 0u) << "no player camera";
    EXPECT_EQ(ButtonOf(Action::Pause).OnClick().ListenerCount(), 0u) << "no HUD";

    eng::Entity::Create("RaceHUD").AddComponent<Vrek::RaceUI>();
    // Called twice on purpose: wiring again must not add a second listener, or one tap on Pause
    // would fire twice. Respawn was already wired when the car started, so its count has to
    // survive both calls as well.
    manager_->UpdateControls(*control_);
    manager_->UpdateControls(*control_);
    EXPECT_EQ(ButtonOf(Action::Pause).OnClick().ListenerCount(), 1u) << "wired twice, once";
    EXPECT_EQ(ButtonOf(Action::Respawn).OnClick().ListenerCount(), 1u);
}

TEST_F(ButtonWiringTest, TheSteeringButtonsAddToTheKeysOwnAxis) {
    RunFrames(1);
    // The press goes straight to the button, past the pointer router. Left gives -1, right adds 1
    // for a sum of 0, and releasing left leaves 1.
    ButtonOf(Action::SteerLeft).OnPointerDown({3, {}, {}, {}});
    EXPECT_FLOAT_EQ(eng::VirtualInput::GetAxis("Horizontal"), -1);
    ButtonOf(Action::SteerRight).OnPointerDown({4, {}, {}, {}});
    EXPECT_FLOAT_EQ(eng::VirtualInput::GetAxis("Horizontal"), 0);
    ButtonOf(Action::SteerLeft).OnPointerUp({3, {}, {}, {}});
    EXPECT_FLOAT_EQ(eng::VirtualInput::GetAxis("Horizontal"), 1);
    RunFrames(1);  // no pointer of the router holds it: the button lets go
    EXPECT_FLOAT_EQ(eng::VirtualInput::GetAxis("Horizontal"), 0);
}

TEST_F(ButtonWiringTest, TheGhostCopyOfThePlayersCarLeavesTheControlsAlone) {
    RunFrames(1);
    eng::Entity& ghost = eng::Instantiate(control_->GetEntity(), {}, {});
    // The copy brings along the player's tag and PlayerControl, so the tag has to change before
    // the next frame runs the copy's start, where a player's car hands itself to the manager.
    ghost.SetTag("Untagged");
    RunFrames(1);
    EXPECT_EQ(manager_->playerControl.Get(), control_);
}

}  // namespace
}  // namespace content
