/*
 * Tests the start of the game: the permission gate in front of the logo scene, and the small
 * set-up components for saved options, frame rate, version text and screen resolution. The gate
 * tests load a two-scene boot sequence, press the grant button where needed and then watch which
 * panel is visible and which scene is active. The other tests add single components and compare
 * engine settings after a frame or two, since part of the work happens at creation and part in the
 * first frame.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/entity.h"
#include "engine/core/scene.h"
#include "engine/platform/application.h"
#include "engine/platform/permission.h"
#include "engine/platform/quality_settings.h"
#include "engine/platform/screen.h"
#include "engine/storage/player_prefs.h"
#include "engine/testing/engine_test.h"
#include "engine/ui/text.h"
#include "game/shell/check_if_permissions_required.h"
#include "game/shell/my_permission_check.h"
#include "game/shell/native_screen_resolution.h"
#include "game/shell/quality_setup.h"
#include "game/shell/screen_resolution.h"
#include "game/shell/screen_resolution_setting.h"
#include "game/shell/ui_version_number.h"

namespace {

using eng::PlayerPrefs;

// A boot scene with the gate and its two hidden panels, and an empty logo scene behind it.
class BootTest : public eng::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        eng::SceneManager::Register("Boot", 0, [](eng::Scene&) {
            eng::Entity& ask = eng::Entity::Create("PermissionPanel");
            eng::Entity& denied = eng::Entity::Create("PermissionDeniedPanel");
            // Both panels start hidden, so a panel that is found later was opened by the gate.
            ask.SetActive(false);
            denied.SetActive(false);
            eng::Entity& gate = eng::Entity::Create("PermissionGate");
            auto& check = gate.AddComponent<CheckIfPermissionsRequired>();
            gate.AddComponent<MyPermissionCheck>();
            // The panels are linked while the scene is being built, before the gate's components
            // start in the second frame.
            check.permission = &ask;
            check.permissionDenied = &denied;
        });
        eng::SceneManager::Register("LogoScreen", 1, [](eng::Scene&) {});
    }

    void Boot() {
        eng::SceneManager::LoadScene(0);
        RunFrames(2);  // up at the end of the first frame, started in the second
    }

    // Finds active entities only, so a null result means that the panel is hidden, not that it is
    // missing from the scene.
    static eng::Entity* Panel(const char* name) { return eng::Entity::Find(name); }
    // Needs a loaded boot scene; in the logo scene there is no such component and the dereference
    // would fail.
    static MyPermissionCheck& Check() {
        return *eng::Entity::FindObjectOfType<MyPermissionCheck>();
    }
    static int Scene() { return eng::SceneManager::ActiveSceneIndex(); }
};

TEST_F(BootTest, GrantedPermissionOpensTheLogoHalfASecondLaterWithNoPanel) {
    Boot();
    EXPECT_TRUE(LogContains(eng::LogLevel::Info, "permission granted"));
    EXPECT_EQ(Panel("PermissionPanel"), nullptr) << "hidden panels are not found";
    // The two waits close in on the half second: at 0.45 s the boot scene is still active, at 0.55
    // s the logo scene is.
    RunSeconds(0.45f);
    EXPECT_EQ(Scene(), 0);
    RunSeconds(0.1f);
    EXPECT_EQ(Scene(), 1);
}

TEST_F(BootTest, MissingPermissionAsksAndARefusalStaysOnTheDeniedPanel) {
    eng::Application::SetPlatformForTesting(eng::RuntimePlatform::Android);
    using Answer = eng::ScriptedPermissions::Answer;
    for (const Answer answer : {Answer::Denied, Answer::DeniedAndDontAskAgain}) {
        auto permissions = std::make_unique<eng::ScriptedPermissions>();
        // The answer is set before the object is handed over, since the pointer is empty after the
        // move. Every pass installs a new one, so no answer is left from the pass before.
        permissions->SetNextAnswer(answer);
        eng::Permission::Install(std::move(permissions));
        Boot();
        ASSERT_NE(Panel("PermissionPanel"), nullptr);
        Check().OnGrantButtonPress();
        EXPECT_EQ(Panel("PermissionPanel"), nullptr);
        EXPECT_NE(Panel("PermissionDeniedPanel"), nullptr);
        // Six times the half second after which a granted permission opens the logo, so a
        // transition that was merely pending would have happened.
        RunSeconds(3);
        EXPECT_EQ(Scene(), 0) << "the game does not go on by itself";
    }
    eng::Entity::FindObjectOfType<CheckIfPermissionsRequired>()->Quit();
    EXPECT_TRUE(eng::Application::QuitRequested());
}

TEST_F(BootTest, PermissionGrantedOnRequestOpensTheLogo) {
    eng::Application::SetPlatformForTesting(eng::RuntimePlatform::Android);
    auto permissions = std::make_unique<eng::ScriptedPermissions>();
    permissions->SetNextAnswer(eng::ScriptedPermissions::Answer::Granted);
    eng::Permission::Install(std::move(permissions));
    Boot();
    Check().OnGrantButtonPress();
    EXPECT_EQ(Panel("PermissionPanel"), nullptr);
    EXPECT_EQ(Panel("PermissionDeniedPanel"), nullptr);
    RunSeconds(0.55f);
    EXPECT_EQ(Scene(), 1);
}

TEST_F(BootTest, LeftoverRaceOptionsAreDeletedAndTheOtherHandOffKeysStay) {
    for (const char* key :
         {"DontUseRedLights", "RaceType", "DontGetAgro", "Laps", "Opponents", "PlayerTeam"})
        PlayerPrefs::SetInt(key, 3);
    PlayerPrefs::SetString("PlayerVehicle", "Superstock1");
    eng::Entity::Create("DeviceSetup").AddComponent<ScreenResolution>();
    // No frame has run since the component was added, so these keys have to go at creation. The
    // sleep setting below is different: it is unchanged until the first frame.
    for (const char* key : {"DontUseRedLights", "RaceType", "DontGetAgro", "Laps", "Opponents"})
        EXPECT_FALSE(PlayerPrefs::HasKey(key)) << key << " is deleted at creation";
    EXPECT_EQ(PlayerPrefs::GetInt("PlayerTeam"), 3);
    EXPECT_EQ(PlayerPrefs::GetString("PlayerVehicle"), "Superstock1");

    EXPECT_NE(eng::Screen::SleepTimeout(), eng::Screen::kNeverSleep);
    RunFrames(1);
    EXPECT_EQ(eng::Screen::SleepTimeout(), eng::Screen::kNeverSleep);
}

TEST_F(BootTest, FrameRateAndVersionText) {
    eng::Entity& setup = eng::Entity::Create("Setup");
    setup.AddComponent<QualitySetup>();
    auto& text = eng::Entity::Create("Version").AddComponent<eng::Text>();
    // The text is linked before the first frame, in which the component writes to it.
    setup.AddComponent<UIVersionNumber>().versionText = &text;
    RunFrames(1);
    EXPECT_EQ(eng::Application::VSyncCount(), 0);
    EXPECT_EQ(eng::Application::TargetFrameRate(), 60);
    EXPECT_EQ(text.GetText(), "Version: " + eng::Application::Version());
}

TEST_F(BootTest, RenderResolutionByQualityLevelHoldsOverVisits) {
    eng::Screen::SetDisplaySize(1920, 1080);
    // Created after the display size is set and before the menu lowers the resolution, so the size
    // it records is the full 1920 x 1080.
    eng::Entity::Create("DeviceSetup").AddComponent<Qel::NativeScreenResolution>();
    eng::SceneManager::Register("Menu", -1, [](eng::Scene&) {
        // Every visit brings its own holder and setting; the scene's own fraction is 0.5.
        eng::Entity& e = eng::Entity::Create("Resolution");
        e.AddComponent<Qel::NativeScreenResolution>();
        e.AddComponent<ScreenResolutionSetting>().resPref = 0.5f;
    });
    struct Case {
        int level;
        int width;
        int height;
    };
    // The levels use 0.6, 0.75 and 1 of the native size: 1920 x 0.6 = 1152 and 1080 x 0.6 = 648.
    // Level 3 takes the scene's own 0.5, which gives 960 x 540.
    for (const Case& c :
         {Case{0, 1152, 648}, Case{1, 1440, 810}, Case{2, 1920, 1080}, Case{3, 960, 540}}) {
        eng::QualitySettings::SetNames({"Low", "Medium", "High", "Ultra"});
        eng::QualitySettings::SetQualityLevel(c.level);
        // Repeated visits show that the fraction applies to the native size and not to the current
        // one. Otherwise level 0 would shrink from 1152 to about 691 on the second visit.
        for (int visit = 0; visit < 3; ++visit) {
            eng::SceneManager::LoadScene("Menu");
            RunFrames(2);
            EXPECT_EQ(eng::Screen::Width(), c.width) << "level " << c.level << " visit " << visit;
            EXPECT_EQ(eng::Screen::Height(), c.height);
            EXPECT_EQ(Qel::NativeScreenResolution::NativeSize(), eng::Vec2(1920, 1080));
        }
    }
    EXPECT_FALSE(LogContains(eng::LogLevel::Warning, "native screen size"));
    EXPECT_EQ(eng::Entity::FindObjectsOfType<Qel::NativeScreenResolution>().size(), 2u)
        << "the first holder is kept, the scene's own is the instance";
}

TEST_F(BootTest, WithoutAHolderTheDisplaySizeIsUsedWithAWarning) {
    eng::Screen::SetDisplaySize(1280, 720);
    // The render size differs from the display size, so the result shows which of the two is used
    // when nothing was recorded.
    eng::Screen::SetResolution(640, 360, true);
    EXPECT_EQ(Qel::NativeScreenResolution::NativeSize(), eng::Vec2(1280, 720));
    EXPECT_TRUE(LogContains(eng::LogLevel::Warning, "No native screen size was recorded"));
}

}  // namespace
