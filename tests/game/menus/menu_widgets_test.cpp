/*
 * Drives small menu widgets one at a time: a test builds entities in code, wires the widget's
 * fields, steps frames and then reads back transforms, colours, texts, stored preferences or the
 * captured log. Pointer input is fed before a frame and the widget reacts while that frame runs,
 * so an expectation follows a RunFrames call. A fed button stays down across later moves until it
 * is released, which is how drags are made. The dial tests share a camera and a dial built by
 * their own fixture, and the time-of-day test uses the menu fixture because its widget writes into
 * a whole menu.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/entity.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/math/mathf.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/camera.h"
#include "engine/render/lightmap_settings.h"
#include "engine/render/mesh_renderer.h"
#include "engine/storage/player_prefs.h"
#include "engine/testing/engine_test.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/menus/widgets/hide_with_inactivity.h"
#include "game/menus/widgets/lightmap_data.h"
#include "game/menus/widgets/loading_spinner.h"
#include "game/menus/widgets/menu_camera.h"
#include "game/menus/widgets/model_button_press.h"
#include "game/menus/widgets/text_alpha.h"
#include "game/menus/widgets/toggle_time_of_day.h"
#include "game/menus/widgets/touch_rotate.h"
#include "game/menus/widgets/ui_text_colour_change.h"
#include "game/menus/widgets/ui_text_wiggle.h"
#include "game/vehicles/audio/sound_manager.h"
#include "tests/game/menus/menu_fixture.h"

namespace Vrek::testing {
namespace {

using eng::Vec2;
using eng::Vec3;

class MenuWidgetsTest : public eng::testing::EngineTest {
protected:
    // The main camera at the origin looking along +z.
    eng::Camera& MainCamera() {
        eng::Entity& entity = eng::Entity::Create("Main Camera");
        // Tagged before the camera is added, so a lookup by the main camera tag can find this
        // entity.
        entity.SetTag(eng::Camera::kMainCameraTag);
        return entity.AddComponent<eng::Camera>();
    }

    // Projects a world point with the test's own camera and drops the depth, so presses follow the
    // camera's projection instead of relying on fixed pixel positions.
    static Vec2 OnScreen(const eng::Camera& camera, Vec3 world) {
        const Vec3 p = camera.WorldToScreenPoint(world);
        return {p.x, p.y};
    }

    // A click of the mouse at a screen point, seen by the next frame.
    void Press(Vec2 at) {
        // The position goes in before the button, so the frame that sees the button go down
        // already has the pointer in place. The button stays down afterwards; call Release before
        // pressing again.
        eng::Input::FeedMousePosition(at);
        eng::Input::FeedMouseButton(0, true);
        RunFrames(1);
    }
    void Release() {
        eng::Input::FeedMouseButton(0, false);
        RunFrames(1);
    }
    void MoveTo(Vec2 at) {
        eng::Input::FeedMousePosition(at);
        RunFrames(1);
    }
    // Frames of at most a quarter second until the running time is `seconds`.
    void RunTo(float seconds) {
        // The last step is cut to the time that is left, so the clock lands on the target: from 0
        // to 0.6 the steps are 0.25, 0.25 and 0.1. The 1e-5 margin stops float rounding from
        // adding a tiny extra frame. A target already passed runs nothing, so successive targets
        // must ascend.
        while (eng::Time::GameTime() < seconds - 1e-5f)
            RunFrames(1, std::min(0.25f, seconds - eng::Time::GameTime()));
    }
};

// Real time: the panel hides while the game is paused as well, and a touch shows it at once.
TEST_F(MenuWidgetsTest, AnInactivityPanelHidesAfterItsTimeInRealTime) {
    eng::Entity& panel = eng::Entity::Create("Hints");
    // The widget sits on an entity of its own, so hiding the panel does not deactivate the entity
    // that has to show it again.
    auto& hide = eng::Entity::Create("Hider").AddComponent<HideWithInactivity>();
    hide.panelToHide = &panel;
    hide.timeUntilHidden = 5;
    RunFrames(1);
    // With the time scale at 0, game time stands still. The two runs below, 4.9 s and then 0.2 s
    // more, bracket the 5 s limit and can only pass it if the widget counts unscaled time.
    eng::Time::SetTimeScale(0);
    RunSeconds(4.9f);
    EXPECT_TRUE(panel.ActiveSelf());
    RunSeconds(0.2f);
    EXPECT_FALSE(panel.ActiveSelf());
    eng::Input::FeedMouseButton(0, true);
    RunFrames(1);
    EXPECT_TRUE(panel.ActiveSelf());
    // The touch also restarts the countdown from its full length, not from what was left.
    EXPECT_FLOAT_EQ(hide.currCountdownValue, 5);
}

class DialTest : public MenuWidgetsTest {
protected:
    // Call this before AtBearing or OnDial, which dereference the camera it stores. A test that
    // wants a certain starting volume writes the preference first, because the dial takes its roll
    // from it when it starts.
    TouchRotate& Dial() {
        camera_ = &MainCamera();
        eng::Entity& dial = eng::Entity::Create("Dial");
        dial.GetTransform().SetPosition({0, 0, 5});
        dial.AddComponent<eng::SphereCollider>().SetRadius(0.5f);
        return dial.AddComponent<TouchRotate>();
    }

    // Where the pointer is at a bearing round the dial (from up towards right), well off it.
    Vec2 AtBearing(float degrees) const {
        const Vec2 centre = OnScreen(*camera_, {0, 0, 5});
        const float a = degrees * eng::Mathf::Deg2Rad;
        // Sine goes to x and cosine to y, so 0 degrees is straight up and 90 is to the right. The
        // point is 150 pixels from the centre, off the dial, which shows that a drag goes on after
        // the pointer leaves the collider.
        return {centre.x + 150 * std::sin(a), centre.y + 150 * std::cos(a)};
    }
    // On the dial, straight above its centre (bearing 0).
    Vec2 OnDial() const { return OnScreen(*camera_, {0, 0, 5}) + Vec2{0, 20}; }

    eng::Camera* camera_ = nullptr;
};

TEST_F(DialTest, TheDialStartsAtTheStoredVolume) {
    eng::PlayerPrefs::SetFloat("MusicVolume", 0.25f);
    TouchRotate& dial = Dial();
    RunFrames(1);
    // The expected rolls fall on one line: full volume is roll 70, and the volume drops by 1 over
    // 240 degrees. For 0.25 that gives 70 + 0.75 * 240 = 250.
    EXPECT_NEAR(dial.Roll(), 250, 1e-3f);
    EXPECT_NEAR(TouchRotate::VolumeFor(dial.Roll()), 0.25f, 1e-5f);
}

// Dragged to roll 190 it stores 0.5; a step that would reach roll 60 is refused.
TEST_F(DialTest, TheDialTurnsWithThePointerWithinItsTravel) {
    eng::PlayerPrefs::SetFloat("MusicVolume", 1);
    TouchRotate& dial = Dial();
    RunFrames(1);
    ASSERT_NEAR(dial.Roll(), 70, 1e-3f);
    Press(OnDial());
    // A frame with the button held and the pointer still: the bearing change is zero, so neither
    // the roll nor the log may change.
    MoveTo(OnDial());
    EXPECT_FALSE(LogContains("VOLUME IS")) << "an unmoved pointer changes nothing";
    EXPECT_NEAR(dial.Roll(), 70, 1e-3f);

    // The pointer goes from bearing 0 to -120, so the roll becomes 70 + 120 = 190 and the volume 1
    // - 120 / 240 = 0.5.
    MoveTo(AtBearing(-120));  // anticlockwise: the roll grows by 120
    EXPECT_NEAR(dial.Roll(), 190, 0.05f);
    EXPECT_NEAR(eng::PlayerPrefs::GetFloat("MusicVolume"), 0.5f, 1e-3f);
    EXPECT_TRUE(LogContains("VOLUME IS: 0.5"));

    // From -120 to 10 is 130 degrees clockwise, and 190 - 130 = 60 lies below the loud end at 70.
    // The whole step is dropped; the roll stays at 190 and is not clamped to 70.
    MoveTo(AtBearing(10));  // would be roll 60, past the loud end
    EXPECT_NEAR(dial.Roll(), 190, 0.05f);
    EXPECT_NEAR(dial.volumeAmount, 0.5f, 1e-3f);
    Release();
    MoveTo(AtBearing(-200));
    EXPECT_NEAR(dial.Roll(), 190, 0.05f) << "a pointer let go turns nothing";
}

TEST_F(MenuWidgetsTest, TheOrbitCameraEasesToItsFirstViewAndHoldsThePitch) {
    eng::Transform& target = eng::Entity::Create("Target").GetTransform();
    target.SetPosition({1, 2, 3});
    auto& orbit = eng::Entity::Create("Orbit").AddComponent<MenuCamera>();
    orbit.target = &target;
    RunFrames(1);
    // One frame covers the fraction kFrame of the way from 0 to the target, so the easing rate is
    // 1 per second. After the 20 s below, about e^-20 of the gap is left, far inside the
    // tolerance.
    EXPECT_NEAR(orbit.y, 18 * kFrame, 1e-4f);
    EXPECT_NEAR(orbit.x, -4 * kFrame, 1e-4f);
    RunSeconds(20);
    EXPECT_NEAR(orbit.x, -4, 1e-2f);
    EXPECT_NEAR(orbit.y, 18, 1e-2f);
    // y is the pitch and x the yaw, hence their swapped places in the Euler angles. The camera
    // sits `distance` behind the target along the rotated z axis.
    const Vec3 expected =
        target.Position() + eng::Quat::Euler({orbit.y, orbit.x, 0}) * Vec3{0, 0, -orbit.distance};
    EXPECT_NEAR((orbit.GetTransform().Position() - expected).Magnitude(), 0, 1e-3f);

    orbit.SetValues(0, 85);
    RunSeconds(20);
    // velY is the goal that y eases towards. The limit of 80 is applied to the goal at once, so y
    // approaches 80 without overshooting to 85.
    EXPECT_FLOAT_EQ(orbit.velY, 80);
    EXPECT_NEAR(orbit.y, 80, 1e-2f);
}

// The zoom is held to its limits after the scroll, so it never carries the camera past them.
TEST_F(MenuWidgetsTest, TheOrbitCameraZoomsWithinItsLimits) {
    eng::Transform& target = eng::Entity::Create("Target").GetTransform();
    auto& orbit = eng::Entity::Create("Orbit").AddComponent<MenuCamera>();
    orbit.target = &target;
    RunFrames(1);
    eng::Input::FeedScroll(10);
    RunFrames(1);
    // Scrolling up brings the camera nearer. newDistance is the zoom goal and is held to the
    // limits in the same frame, while distance follows over time, which is why it is checked only
    // after a long run.
    EXPECT_FLOAT_EQ(orbit.newDistance, orbit.distanceMin);
    eng::Input::FeedScroll(-100);
    RunFrames(1);
    EXPECT_FLOAT_EQ(orbit.newDistance, orbit.distanceMax);
    RunSeconds(20);
    EXPECT_NEAR(orbit.distance, orbit.distanceMax, 1e-2f);
}

TEST_F(MenuWidgetsTest, ATitlePulsesFromWhiteToBlackAndBack) {
    auto& text = eng::Entity::Create("Title").AddComponent<eng::Text>();
    auto& logo = eng::Entity::Create("Logo").AddComponent<eng::Image>();
    auto& pulse = eng::Entity::Create("Pulse").AddComponent<UITextColourChange>();
    pulse.text = &text;
    pulse.logoImage = &logo;
    // Called directly, before any frame has run, to see the colour at time zero.
    pulse.Update();
    EXPECT_FLOAT_EQ(pulse.lerpedColor.r, 1) << "white at 0 s";
    // The grey falls linearly to 0 at 1 s and climbs back by 2 s, so at 0.5 s it is 0.5. The times
    // ascend because RunTo cannot go back.
    for (const auto& [seconds, grey] : {std::pair{0.5f, 0.5f}, {1.0f, 0.0f}, {2.0f, 1.0f}}) {
        RunTo(seconds);
        ASSERT_NEAR(eng::Time::GameTime(), seconds, 1e-5f);
        EXPECT_NEAR(text.GetColor().r, grey, 1e-4f) << seconds;
        EXPECT_NEAR(logo.GetColor().g, grey, 1e-4f) << seconds;
        EXPECT_FLOAT_EQ(text.GetColor().a, 1);
    }
}

// Out to a random pose within its ranges and back once per second; the depth and the tilt stay.
TEST_F(MenuWidgetsTest, ATitleWigglesWithinItsRangesOncePerSecond) {
    eng::Entity& title = eng::Entity::Create("Title");
    title.GetTransform().SetPosition({3, 4, 5});
    title.GetTransform().SetEulerAngles({10, 0, 20});
    auto& wiggle = title.AddComponent<UITextWiggle>();
    wiggle.lockRotToZ = true;
    float widest = 0;
    for (int frame = 0; frame < 180; ++frame) {
        RunFrames(1);
        const Vec3 p = title.GetTransform().Position();
        const Vec3 r = title.GetTransform().EulerAngles();
        ASSERT_LE(std::fabs(p.x - 3), 2.0001f);
        ASSERT_LE(std::fabs(p.y - 4), 2.0001f);
        ASSERT_FLOAT_EQ(p.z, 5);
        ASSERT_NEAR(r.x, 10, 1e-3f);
        // DeltaAngle takes the shorter way round, so a roll reported near 360 does not count as a
        // large swing.
        ASSERT_LE(std::fabs(eng::Mathf::DeltaAngle(r.z, 20)), 1.0001f);
        widest = std::max(widest, (p - Vec3{3, 4, 5}).Magnitude());
    }
    // The bounds above would also hold for a title that never moves; this rules that out.
    EXPECT_GT(widest, 0.1f);
    // From the next move on: half way through it is at its end pose, a second after it began home.
    const float last = wiggle.startTime;
    // Waits for startTime to change, so the measurements below start with a fresh move instead of
    // somewhere inside one.
    RunUntil([&] { return wiggle.startTime > last; });
    const float begun = wiggle.startTime;
    RunTo(begun + 0.5f);
    EXPECT_NEAR((title.GetTransform().Position() - wiggle.endPos).Magnitude(), 0, 1e-3f);
    // Stops just short of a full second, before the next move can carry the title away from home
    // again.
    RunTo(begun + 0.99f);
    EXPECT_LT((title.GetTransform().Position() - Vec3{3, 4, 5}).Magnitude(), 0.1f);
}

TEST_F(MenuWidgetsTest, AWiggleWithoutItsLocksMovesInDepthAndTilts) {
    eng::Entity& title = eng::Entity::Create("Title");
    auto& wiggle = title.AddComponent<UITextWiggle>();
    wiggle.noZMove = false;
    RunFrames(1);
    EXPECT_NE(wiggle.endPos.z, 0.0f);
    EXPECT_NE(wiggle.endRot.x, 0.0f);
}

TEST_F(MenuWidgetsTest, APressOnTheMusicSwitchTurnsTheMusicAndItsLampOff) {
    eng::Camera& camera = MainCamera();
    auto& sound = eng::Entity::Create("Sound").AddComponent<SoundManager>();
    const auto on = eng::Handle<eng::Material>(&eng::Assets::CreateData<eng::Material>("On"));
    const auto off = eng::Handle<eng::Material>(&eng::Assets::CreateData<eng::Material>("Off"));
    eng::Entity& music = eng::Entity::Create("MusicSwitch");
    music.GetTransform().SetPosition({-1, 0, 6});
    music.AddComponent<eng::BoxCollider>().SetSize({0.5f, 0.5f, 0.5f});
    eng::Entity& effects = eng::Entity::Create("SFXSwitch");
    effects.GetTransform().SetPosition({1, 0, 6});
    effects.AddComponent<eng::BoxCollider>().SetSize({0.5f, 0.5f, 0.5f});
    eng::Entity& wall = eng::Entity::Create("Wall");
    wall.GetTransform().SetPosition({0, 2, 6});
    wall.AddComponent<eng::BoxCollider>().SetSize({1, 0.5f, 0.5f});
    eng::Entity& lamp = eng::Entity::Create("MusicLamp");
    auto& renderer = lamp.AddComponent<eng::MeshRenderer>();
    auto& buttons = eng::Entity::Create("Buttons").AddComponent<ModelButtonPress>();
    buttons.buttonMusic = &music;
    buttons.buttonSFX = &effects;
    buttons.musicLight = &lamp;
    buttons.lightOnMaterial = on;
    buttons.lightOffMaterial = off;
    RunFrames(1);
    EXPECT_EQ(renderer.SharedMaterial(), on.Get());
    // The z scale shows a switch's state: 0.88 while its sound is on, 1 once it is off.
    EXPECT_FLOAT_EQ(music.GetTransform().LocalScale().z, 0.88f);

    Press(OnScreen(camera, {-1, 0, 6}));
    EXPECT_TRUE(LogContains("BUTTON NAME: MusicSwitch"));
    EXPECT_FALSE(sound.musicOn);
    EXPECT_EQ(renderer.SharedMaterial(), off.Get());
    EXPECT_FLOAT_EQ(music.GetTransform().LocalScale().z, 1);
    EXPECT_TRUE(sound.sfxOn);
    Release();

    Press(OnScreen(camera, {0, 2, 6}));
    // The logged name proves that the press did hit the wall, so the unchanged music is not merely
    // the result of a miss.
    EXPECT_TRUE(LogContains("BUTTON NAME: Wall"));
    EXPECT_FALSE(sound.musicOn) << "another object changes nothing";
    Release();
    Press(OnScreen(camera, {1, 0, 6}));
    EXPECT_FALSE(sound.sfxOn);
    EXPECT_FLOAT_EQ(effects.GetTransform().LocalScale().z, 1);
}

TEST_F(MenuWidgetsTest, ASpinnerTurnsClockwiseAtItsSpeed) {
    eng::Entity& spinner = eng::Entity::Create("Spinner");
    spinner.AddComponent<eng::RectTransform>();
    spinner.AddComponent<LoadingSpinner>();
    RunFrames(1);
    const float before = spinner.GetTransform().EulerAngles().z;
    RunFrames(30);
    // The signed difference is negative for a clockwise turn and is unaffected by the angle
    // wrapping past 0. The turn must stay under 180 degrees, or DeltaAngle would report it the
    // other way round.
    EXPECT_NEAR(eng::Mathf::DeltaAngle(before, spinner.GetTransform().EulerAngles().z), -50, 0.01f);
}

TEST_F(MenuWidgetsTest, TheLightmapsGoOffAndComeBack) {
    // The second entry is left blank on purpose: the size check below shows that blank entries are
    // restored too, and the first entry shows that the order is kept.
    eng::LightmapSettings::SetLightmaps({{eng::Texture::Named("Light0"), {}}, {}});
    auto& holder = eng::Entity::Create("Lightmaps").AddComponent<lightmapData>();
    // Gives the holder its first frame while the lightmaps are still in place, before they are
    // switched off.
    RunFrames(1);
    holder.disableLightmaps();
    EXPECT_TRUE(eng::LightmapSettings::Lightmaps().empty());
    holder.enableLightmaps();
    ASSERT_EQ(eng::LightmapSettings::Lightmaps().size(), 2u);
    EXPECT_EQ(eng::LightmapSettings::Lightmaps()[0].lightmapColor.Get(),
              eng::Texture::Named("Light0").Get());
}

TEST_F(MenuWidgetsTest, ATextAlphaStartsEmpty) {
    eng::Entity& entity = eng::Entity::Create("Line");
    // Text is put in beforehand, so the empty result must come from the component. The test never
    // assigns alpha.text either; the component finds the text itself.
    entity.AddComponent<eng::Text>().SetText("left over");
    auto& alpha = entity.AddComponent<TextAlpha>();
    RunFrames(1);
    EXPECT_EQ(alpha.text->GetText(), "");
}

class TimeOfDayTest : public MenuTest {};

TEST_F(TimeOfDayTest, SwitchingAToggleOnChoosesItsTimeOfDay) {
    MainMenu& menu = StartMenu();
    auto& widget = eng::Entity::Create("Times").AddComponent<ToggleTimeOfDay>();
    auto& day = eng::Entity::Create("Day").AddComponent<eng::Toggle>();
    auto& sunset = eng::Entity::Create("Sunset").AddComponent<eng::Toggle>();
    auto& night = eng::Entity::Create("Night").AddComponent<eng::Toggle>();
    widget.dayToggle = &day;
    widget.sunsetToggle = &sunset;
    widget.nightToggle = &night;
    widget.mainMenu = &menu;
    RunFrames(1);
    // Invoke calls the listeners directly, so the widget needs the frame above to have started.
    // The values are 0 for day, 1 for sunset and 2 for night.
    night.OnValueChanged().Invoke(true);
    EXPECT_EQ(menu.timeOfDay, 2);
    day.OnValueChanged().Invoke(false);
    EXPECT_EQ(menu.timeOfDay, 2) << "switching off chooses nothing";
    sunset.OnValueChanged().Invoke(true);
    EXPECT_EQ(menu.timeOfDay, 1);
    // Day comes last, after sunset has left a 1, so that the 0 is seen to be chosen and cannot be
    // a leftover starting value.
    day.OnValueChanged().Invoke(true);
    EXPECT_EQ(menu.timeOfDay, 0);
}

}  // namespace
}  // namespace Vrek::testing
