/*
 * Checks the static platform settings: permissions, screen size, quality level, frame rate and the
 * defaults that return on reset. The platform is switched by a test hook, so the Android paths run
 * on any machine, with a scripted service giving the user's answer. Bad values are either refused,
 * keeping the old setting, or replaced by a usable one, and the tests pin down which happens
 * where. Engine::Reset is what brings the settings back to their defaults.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/platform/application.h"
#include "engine/platform/permission.h"
#include "engine/platform/quality_settings.h"
#include "engine/platform/screen.h"
#include "engine/testing/engine_test.h"

namespace eng {
namespace {

constexpr std::string_view kStorage = "android.permission.READ_EXTERNAL_STORAGE";

using PlatformTest = testing::EngineTest;

TEST_F(PlatformTest, StoragePermissionIsGrantedOffAndroid) {
    // Must come before the permission calls, as the platform decides how they answer.
    Application::SetPlatformForTesting(RuntimePlatform::Linux);
    EXPECT_TRUE(Permission::HasUserAuthorizedPermission(kStorage));
    std::string answer;
    Permission::RequestUserPermission(kStorage,
                                      {[&](const std::string&) { answer = "granted"; },
                                       [&](const std::string&) { answer = "denied"; }, nullptr});
    // Checked without running a frame: the callback has already been called when the request
    // returns.
    EXPECT_EQ(answer, "granted");
}

TEST_F(PlatformTest, AndroidRequestAnswersWithEachOfItsThreeOutcomes) {
    Application::SetPlatformForTesting(RuntimePlatform::Android);
    using A = ScriptedPermissions::Answer;
    // One scripted answer, the callback that must hear it and whether the permission is held
    // afterwards.
    struct Case {
        A answer;
        std::string heard;
        bool grantedAfter;
    };
    for (const Case& c : {Case{A::Granted, "granted", true}, Case{A::Denied, "denied", false},
                          Case{A::DeniedAndDontAskAgain, "never", false}}) {
        auto service = std::make_unique<ScriptedPermissions>();
        // The answer is scripted before Install takes the service over, as the pointer is empty
        // after the move.
        service->SetNextAnswer(c.answer);
        Permission::Install(std::move(service));
        // Installing a service grants nothing by itself, not even one whose next answer is a yes.
        // Only the request changes the state.
        EXPECT_FALSE(Permission::HasUserAuthorizedPermission(kStorage));
        std::string heard;
        Permission::RequestUserPermission(kStorage, {[&](const std::string&) { heard = "granted"; },
                                                     [&](const std::string&) { heard = "denied"; },
                                                     [&](const std::string&) { heard = "never"; }});
        // Each outcome reaches its own callback; the refusal for good must be heard as "never" and
        // not as a plain "denied".
        EXPECT_EQ(heard, c.heard);
        EXPECT_EQ(Permission::HasUserAuthorizedPermission(kStorage), c.grantedAfter);
    }
}

TEST_F(PlatformTest, AndroidWithoutAServiceGrantsNothing) {
    Application::SetPlatformForTesting(RuntimePlatform::Android);
    EXPECT_FALSE(Permission::HasUserAuthorizedPermission(kStorage));
    bool denied = false;
    Permission::RequestUserPermission(
        kStorage, {nullptr, [&](const std::string&) { denied = true; }, nullptr});
    // With no service to ask, the request is still answered, as a denial, so the caller is not
    // left waiting. The null callbacks beside it are not needed for this outcome.
    EXPECT_TRUE(denied);
}

TEST_F(PlatformTest, BadScreenAndQualityRequestsAreLoggedAndSafe) {
    Screen::SetResolution(1440, 810, true);
    // One bad side refuses the whole request: the height of 720 is not taken over either, and 1440
    // x 810 stays.
    Screen::SetResolution(0, 720, true);
    EXPECT_EQ(Screen::Width(), 1440);
    EXPECT_EQ(Screen::Height(), 810);
    EXPECT_TRUE(LogContains(LogLevel::Error, "0 x 720 is not a usable screen size"));

    QualitySettings::SetQualityLevel(1);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
    // Levels outside 0 to 2 go to the nearest end, so 5 becomes 2 and -1 becomes 0.
    QualitySettings::SetQualityLevel(5);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 2);
    QualitySettings::SetQualityLevel(-1);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
    EXPECT_TRUE(LogContains(LogLevel::Warning, "Quality level 5 does not exist"));

    Application::SetTargetFrameRate(0);
    // A target of zero is stored as -1.
    EXPECT_EQ(Application::TargetFrameRate(), -1);
}

TEST_F(PlatformTest, DisplaySizeStaysWhateverResolutionTheGameAsksFor) {
    Screen::SetDisplaySize(1280, 720);
    Screen::SetResolution(960, 540, false);
    // The game's resolution and the size of the display are kept apart; only the first follows
    // SetResolution.
    EXPECT_EQ(Screen::Width(), 960);
    EXPECT_EQ(Screen::DisplayWidth(), 1280);
    EXPECT_EQ(Screen::DisplayHeight(), 720);
    Engine::Reset();
    EXPECT_EQ(Screen::DisplayWidth(), 1920);
}

TEST_F(PlatformTest, ResetRestoresDefaults) {
    Screen::SetSleepTimeout(Screen::kNeverSleep);
    Application::SetVSyncCount(0);
    Application::Quit();
    Engine::Reset();
    EXPECT_EQ(Screen::SleepTimeout(), Screen::kSystemSetting);
    EXPECT_EQ(Application::VSyncCount(), 1);
    // Quit only raises a flag, which is why the test can go on after it and see the flag cleared.
    EXPECT_FALSE(Application::QuitRequested());
    EXPECT_EQ(Application::Version(), OVT_VERSION);
}

}  // namespace
}  // namespace eng
