/*
 * Checks how the sign-in component and the calls made on its class deal with the platform's game
 * services, using a fake that answers as scripted and lists the calls it got. The fixture installs
 * the fake and registers a Menu scene that creates the component; Visit loads that scene and runs
 * it until the answer is in. Answers must be scripted before the visit, because the component asks
 * for the sign-in in its first frame. Tests then compare the component's own fields, which go with
 * its scene, with the static state that lasts for the run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/core/entity.h"
#include "engine/core/scene.h"
#include "engine/platform/fake_game_services.h"
#include "engine/storage/player_prefs.h"
#include "engine/testing/engine_test.h"
#include "game/shell/menu_game_services.h"
#include "game/shell/zekro_game_services.h"

namespace {

class GameServicesTest : public eng::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto fake = std::make_unique<eng::FakeGameServices>();
        // Kept before ownership moves to GameServices, so the tests can script and inspect the
        // fake. It stays usable as long as no other services are installed.
        fake_ = fake.get();
        eng::GameServices::Install(std::move(fake));
        eng::SceneManager::Register("Menu", -1, [](eng::Scene&) {
            eng::Entity::Create("GameServices").AddComponent<Zekro_GameServices>();
        });
    }

    // The scene holding the component, loaded and through its first frame and the answer.
    static Zekro_GameServices& Visit() {
        eng::SceneManager::LoadScene("Menu");
        for (int i = 0; i < 3; ++i)
            eng::Engine::Tick(kFrame);
        // The reference is good until the next scene load, which takes the component away with its
        // scene.
        return *Zekro_GameServices::instance;
    }

    // Matches whole entries, arguments included: "ReportAchievement unlock 100" does not count a
    // report of another id or value.
    int CallCount(std::string_view call) const {
        return static_cast<int>(std::count(fake_->Calls().begin(), fake_->Calls().end(), call));
    }

    eng::FakeGameServices* fake_ = nullptr;
};

TEST_F(GameServicesTest, SignInKeepsTheNameForTheRunAndIsNotAskedAgain) {
    fake_->ScriptSignInSuccess("Ana Driver");
    // A stale name already in the preferences shows that the signed-in name comes from the
    // service, and that StorePlayerName overwrites what was there.
    eng::PlayerPrefs::SetString("PlayerName", "Old name");
    const Zekro_GameServices& first = Visit();
    EXPECT_TRUE(Zekro_GameServices::IsAuthenticated);
    EXPECT_EQ(first.localName, "Ana Driver");
    EXPECT_EQ(Zekro_GameServices::localPlayer, "Ana Driver");
    for (const char* line :
         {"Received auth status change event", "Auth status: SignedIn", "Local player: Ana Driver"})
        EXPECT_TRUE(LogContains(eng::LogLevel::Info, line)) << line;

    // From here on `first` must not be read: its component belonged to the scene just replaced.
    const Zekro_GameServices& later = Visit();
    EXPECT_EQ(CallCount("SignIn"), 1) << "a later scene's copy skips the sign-in";
    EXPECT_TRUE(later.localName.empty()) << "it hears no sign-in of its own";
    EXPECT_EQ(Zekro_GameServices::signedInName, "Ana Driver") << "the run keeps the name";
    EXPECT_TRUE(Zekro_GameServices::StorePlayerName());
    EXPECT_EQ(eng::PlayerPrefs::GetString("PlayerName"), "Ana Driver");
}

TEST_F(GameServicesTest, SignInErrorLeavesThePlayerSignedOutAndTheStoredNameAlone) {
    fake_->ScriptSignInError("No connection");
    eng::PlayerPrefs::SetString("PlayerName", "Kept");
    const Zekro_GameServices& services = Visit();
    EXPECT_TRUE(LogContains(eng::LogLevel::Error, "Failed login with error : No connection"));
    EXPECT_FALSE(Zekro_GameServices::IsAuthenticated);
    EXPECT_TRUE(services.localName.empty());
    EXPECT_FALSE(Zekro_GameServices::StorePlayerName());
    EXPECT_EQ(eng::PlayerPrefs::GetString("PlayerName"), "Kept");

    // This call needs no component, so it is the signed-out state that must stop it before it
    // reaches the services.
    Zekro_GameServices::ReportAchievement("unlock", 100);
    EXPECT_EQ(CallCount("ReportAchievement unlock 100"), 0);
}

TEST_F(GameServicesTest, ReportsBeforeSignInAreDroppedAndLaterOnesPassedOnUnchanged) {
    Zekro_GameServices::ReportAchievement("unlock", 100);  // before the component exists
    eng::SceneManager::LoadScene("Menu");
    RunFrames(1);  // the component is there; its sign-in is asked in its first frame
    Zekro_GameServices::ReportAchievement("unlock", 100);
    RunFrames(2);
    ASSERT_TRUE(Zekro_GameServices::IsAuthenticated);
    EXPECT_EQ(CallCount("ReportAchievement unlock 100"), 0) << "not sent later either";

    // The component's scene goes; reports are made on the class from any scene.
    eng::SceneManager::Register("Race", -1, [](eng::Scene&) {});
    eng::SceneManager::LoadScene("Race");
    RunFrames(2);
    EXPECT_FALSE(Zekro_GameServices::instance);
    // A value above 100 goes through as it is, neither cut to 100 nor rounded, as the recorded
    // call below shows.
    Zekro_GameServices::ReportAchievement("brilliantracing", 133.6);
    RunFrames(1);
    EXPECT_EQ(CallCount("ReportAchievement brilliantracing 133.6"), 1);
    EXPECT_TRUE(LogContains("Request to submit progress finished successfully."));

    // A refused report comes back through the same callback as a good one, and the failure is
    // logged at Info level, not as an error.
    fake_->ScriptReportResult({false, "Quota"});
    Zekro_GameServices::ReportAchievement("25wins", 4);
    RunFrames(1);
    EXPECT_TRUE(LogContains(eng::LogLevel::Info,
                            "Request to submit progress failed with error. Error: Quota"));
}

TEST_F(GameServicesTest, AchievementsViewFromTheMenuButton) {
    Visit();
    // The button's handler is called before the new component has had a frame, so it must not
    // depend on one.
    eng::Entity::Create("Buttons").AddComponent<MenuGameServices>().ShowAchievements();
    EXPECT_TRUE(fake_->AchievementsViewOpen());
    fake_->CloseAchievementsView();
    EXPECT_TRUE(LogContains(eng::LogLevel::Info, "Achievements view closed"));
}

}  // namespace
