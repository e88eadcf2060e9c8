/*
 * Loads the real main menu scene, opens its audio options and presses the 3D switches with
 * simulated mouse input. One press has to change the sound manager, the stored preference, the
 * lamp's material and the screen's toggle together. The fixture stores a volume and creates the
 * sound manager before the scene loads, then waits until the camera has arrived, because the
 * presses are aimed through that camera.
 */
#include <gtest/gtest.h>

#include "content/menus/main_menu_scene.h"
#include "content/race/track_scenes.h"
#include "engine/core/entity.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/storage/player_prefs.h"
#include "engine/testing/engine_test.h"
#include "game/menus/main_menu.h"
#include "game/menus/widgets/model_button_press.h"
#include "game/menus/widgets/touch_rotate.h"
#include "game/shell/player_info.h"
#include "game/vehicles/audio/sound_manager.h"

namespace content {
namespace {

// The audio screen of the main menu looks at the speakers, the two switches and the dial.
class AudioShowroomTest : public eng::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        PlayerInfo::ResetState();
        // Stored before the sound manager and the scene exist, so code that reads it on start
        // finds the 0.75 the dial test expects.
        eng::PlayerPrefs::SetFloat("MusicVolume", 0.75f);
        sound_ = &eng::Entity::Create("SoundManager").AddComponent<Vrek::SoundManager>();
        RegisterRaceContent();
        RegisterMainMenuScene();
        ASSERT_TRUE(eng::SceneManager::LoadScene("MainMenu25"));
        RunFrames(2);
        Vrek::MainMenu::instance->AudioOptions();
        RunSeconds(8);  // the camera's flight
    }

    void PressOn(const eng::Entity& object) {
        const eng::Vec3 at =
            eng::Camera::Main()->WorldToScreenPoint(object.GetTransform().Position());
        // A point behind the camera also yields x and y, so z must be positive before they are
        // used as a mouse position.
        ASSERT_GT(at.z, 0) << "in front of the camera";
        eng::Input::FeedMousePosition({at.x, at.y});
        // Button down and button up fall in separate frames, so the input code sees both changes.
        eng::Input::FeedMouseButton(0, true);
        RunFrames(1);
        eng::Input::FeedMouseButton(0, false);
        RunFrames(1);
    }

    Vrek::SoundManager* sound_ = nullptr;
};

TEST_F(AudioShowroomTest, APressOnTheMusicSwitchTurnsTheMusicAndItsLampOff) {
    const eng::Entity* music = eng::Entity::Find(ModelButtonPress::kMusicSwitch);
    const eng::Entity* lamp = eng::Entity::Find("MUSICLamp");
    ASSERT_NE(music, nullptr);
    ASSERT_NE(lamp, nullptr);
    const ModelButtonPress* buttons = eng::Entity::FindObjectOfType<ModelButtonPress>();
    ASSERT_NE(buttons, nullptr);
    ASSERT_TRUE(sound_->musicOn);
    EXPECT_EQ(lamp->GetComponent<eng::MeshRenderer>()->SharedMaterial(),
              buttons->lightOnMaterial.Get());
    PressOn(*music);
    EXPECT_TRUE(LogContains("BUTTON NAME: MusicSwitch"));
    EXPECT_FALSE(sound_->musicOn);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("MusicOn"), 0);
    EXPECT_EQ(lamp->GetComponent<eng::MeshRenderer>()->SharedMaterial(),
              buttons->lightOffMaterial.Get());
    EXPECT_FALSE(Vrek::MainMenu::instance->musicToggle->IsOn()) << "the screen's toggle follows";
    PressOn(*eng::Entity::Find(ModelButtonPress::kSfxSwitch));
    EXPECT_FALSE(sound_->sfxOn);
}

TEST_F(AudioShowroomTest, TheDialStandsAtTheStoredVolume) {
    const TouchRotate* dial = eng::Entity::FindObjectOfType<TouchRotate>();
    ASSERT_NE(dial, nullptr);
    // VolumeFor turns the roll back into a volume; the tolerance leaves room for float rounding on
    // the way.
    EXPECT_NEAR(TouchRotate::VolumeFor(dial->Roll()), 0.75f, 1e-4f);
}

}  // namespace
}  // namespace content
