#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/scenes/game_scenes.h"
#include "engine/core/entity.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/platform/local_game_services.h"
#include "engine/storage/player_prefs.h"
#include "engine/storage/save_data.h"
#include "engine/testing/engine_test.h"
#include "engine/testing/ui_driver.h"
#include "engine/ui/text.h"
#include "game/menus/main_menu.h"
#include "game/shell/player_info.h"
#include "game/shell/qel_scene_controller.h"
#include "game/shell/zekro_cloud_saving.h"
#include "game/shell/zekro_game_services.h"
#include "game/vehicles/audio/sound_manager.h"

namespace content {
namespace {

// The game as the executable starts it: every scene registered, the services of this machine,
// and build index 0.
class BootToMenuTest : public eng::testing::EngineTest {
protected:
    // The subscription is made before any test boots, so that the very first scene is recorded
    // too. The callback captures the fixture and appends to its list.
    void SetUp() override {
        EngineTest::SetUp();
        RegisterGameScenes();
        eng::GameServices::Install(std::make_unique<eng::LocalGameServices>());
        eng::SceneManager::SubscribeSceneLoaded(
            [this](eng::Scene& scene) { loaded_.push_back(scene.Name()); });
    }

    // The wait is bounded: if the menu does not come up in time this returns false instead of
    // hanging, so callers assert on the result.
    bool Boot() {
        eng::SceneManager::LoadScene(0);
        return RunUntil([] { return eng::SceneManager::ActiveSceneName() == "MainMenu25"; },
                        20 * 60);
    }

    // Clicks a widget of the menu's canvas and lets a frame pass.
    bool Press(const std::string& path) {
        const bool clicked = eng::testing::Click("MenuCanvas/" + path);
        RunFrames(1);
        return clicked;
    }

    // The text of the alert showing, which the player then closes.
    std::string TakeAlert() {
        RunFrames(1);
        const auto& alerts = eng::GameServices::Current().OpenAlerts();
        if (alerts.empty()) return "(no alert)";
        const std::string message = alerts.front().message;
        eng::GameServices::Current().PressAlertButton(0);
        RunFrames(1);
        return message;
    }

    static std::string CreditsShown() {
        return Vrek::MainMenu::instance->playerCurrency->GetText();
    }

    // Counts the live objects of one type. A result of 2 for a kept object means a scene brought a
    // second copy that was not removed.
    template <class T>
    static size_t Count() {
        return eng::Entity::FindObjectsOfType<T>().size();
    }

    // Scene names in the order they were loaded, repeats included.
    std::vector<std::string> loaded_;
};

TEST_F(BootToMenuTest, FromBuildIndexZeroToTheMainMenuWithOneLoaderAndOneSoundManager) {
    // One preference that the boot must drop and one that it must keep, both stored before it
    // runs.
    eng::PlayerPrefs::SetInt("Laps", 3);
    eng::PlayerPrefs::SetString("PlayerTeam", "Tigers");
    ASSERT_TRUE(Boot());
    EXPECT_EQ(loaded_, (std::vector<std::string>{"Boot", "LogoScreen", "MainMenu25"}));
    // The two waits make 5.5 s and the load about 0.05 s more, so anything from 5.45 to 5.65 s
    // passes.
    EXPECT_NEAR(eng::Time::RealtimeSinceStartup(), 5.55f, 0.1f)
        << "0.5 s of boot, 5 s of splash, the load";
    EXPECT_TRUE(LogContains(eng::LogLevel::Info, "permission granted"));
    EXPECT_FALSE(eng::PlayerPrefs::HasKey("Laps"));
    EXPECT_EQ(eng::PlayerPrefs::GetString("PlayerTeam"), "Tigers");

    // Both are assertions that stop the test, as the loader is dereferenced further down.
    ASSERT_NE(Vrek::QelSceneController::Current(), nullptr);
    ASSERT_TRUE(Vrek::SoundManager::instance);
    EXPECT_EQ(Count<Vrek::QelSceneController>(), 1u);
    EXPECT_EQ(Count<Vrek::SoundManager>(), 1u);
    EXPECT_TRUE(Zekro_GameServices::IsAuthenticated);
    EXPECT_EQ(Zekro_GameServices::signedInName, "Player");
    EXPECT_TRUE(Zekro_CloudSaving::instance);
    EXPECT_FALSE(LogContains(eng::LogLevel::Error, ""));

    // The logo scene once more (its kept objects come with it again): still one of each.
    ASSERT_TRUE(Vrek::QelSceneController::Current()->LoadScene("LogoScreen"));
    // Gives the load time to happen and the second set of kept objects time to go before they are
    // counted.
    RunFrames(4);
    EXPECT_EQ(Count<Vrek::QelSceneController>(), 1u);
    EXPECT_EQ(Count<Vrek::SoundManager>(), 1u);
    EXPECT_TRUE(
        RunUntil([] { return eng::SceneManager::ActiveSceneName() == "MainMenu25"; }, 10 * 60));
}

TEST_F(BootToMenuTest, UnpaidChampionshipPrizeIsOwedAgainAfterARestart) {
    // Must come before the reset: ResetState clears the values in memory, so what the checks find
    // after the boot can only have come from storage.
    PlayerInfo::SetChampionshipReward(250000, "Gold Cup", true, false);
    PlayerInfo::ResetState();  // the game was closed in the winners' ceremony
    ASSERT_TRUE(Boot());
    EXPECT_EQ(PlayerInfo::winnings, 250000);
    EXPECT_EQ(PlayerInfo::winningChampionship, "Gold Cup");
    EXPECT_TRUE(PlayerInfo::wonTrophy);
}

// Backed up at 100,000 Cr with a prize owed; then 60,000 spent and the prize paid in; the restore
// on the backup screen brings both back into the running menu, and what it stores from then on
// starts from the restored file.
TEST_F(BootToMenuTest, ARestoreOnTheBackupScreenShowsAndKeepsTheRestoredProgressAtOnce) {
    ASSERT_TRUE(Boot());
    RunFrames(2);
    ASSERT_EQ(PlayerInfo::currency, 100000);
    PlayerInfo::SetChampionshipReward(25000, "Gold Cup", false, false);
    ASSERT_TRUE(Press("MainPanel/Buttons/Backup"));
    ASSERT_TRUE(Press("BackupPanel/Card/Save"));
    EXPECT_EQ(TakeAlert(), "Saved game has been saved successfully!");

    PlayerInfo::DeductCurrency(60000);
    PlayerInfo::AddWinnings();
    RunFrames(1);
    ASSERT_EQ(CreditsShown(), "65,000 Cr");

    ASSERT_TRUE(Press("BackupPanel/Card/Restore"));
    EXPECT_EQ(CreditsShown(), "100,000 Cr") << "shown in the frame of the restore";
    EXPECT_EQ(TakeAlert(), "Saved game has been retrieved successfully!");
    EXPECT_EQ(Vrek::MainMenu::instance->state, Vrek::MainMenu::State::Backup);
    EXPECT_EQ(PlayerInfo::winnings, 25000) << "the restored file's prize is owed again";
    EXPECT_EQ(PlayerInfo::winningChampionship, "Gold Cup");

    PlayerInfo::DeductCurrency(1000);
    EXPECT_EQ(eng::SaveData::Load<int>("Currency"), 99000);
    PlayerInfo::AddWinnings();
    EXPECT_EQ(eng::SaveData::Load<int>("Currency"), 124000);
}

TEST_F(BootToMenuTest, PlatformAlertsAreShownAndClosedByTheirButton) {
    ASSERT_TRUE(Boot());
    Zekro_CloudSaving::ShowPopup("Alert", "Saved game has been saved successfully!");
    // A frame is run after the popup and another after the click, because the dialog is looked up,
    // and later expected gone, only once the engine has updated.
    RunFrames(1);
    const eng::Entity* alert = eng::Entity::Find("Alert");
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->GetTransform()
                  .Find("Panel/Message")
                  ->GetEntity()
                  .GetComponent<eng::Text>()
                  ->GetText(),
              "Saved game has been saved successfully!");
    EXPECT_TRUE(eng::testing::Click("PlatformDialogs/Alert/Panel/Button0"));
    RunFrames(1);
    EXPECT_TRUE(LogContains(eng::LogLevel::Info, "OK button clicked"));
    EXPECT_EQ(eng::Entity::Find("Alert"), nullptr);
}

// A player at the keyboard or the pad: Escape leaves the menu's screen as it is while an alert
// covers it, Return (or the pad's A) answers the alert, and B closes the achievements view.
TEST_F(BootToMenuTest, PlatformDialogsAnswerTheKeyboardAndThePad) {
    ASSERT_TRUE(Boot());
    RunFrames(2);
    // The reference is used to the end of the test, which holds because no other scene is loaded
    // after this point.
    Vrek::MainMenu& menu = *Vrek::MainMenu::instance;
    // A screen below the main one is opened first, so that a key leaking through to the menu would
    // show as a change of state.
    ASSERT_TRUE(eng::testing::Click("MenuCanvas/MainPanel/Buttons/Backup"));
    RunFrames(1);
    ASSERT_EQ(menu.state, Vrek::MainMenu::State::Backup);
    // Press and release each get a frame of their own. Fed together, the key could be up again
    // before a frame had seen it down.
    const auto tap = [this](eng::Key key) {
        eng::Input::FeedKey(key, true);
        RunFrames(1);
        eng::Input::FeedKey(key, false);
        RunFrames(1);
    };
    // Each answer closes its alert, so every pass opens a new one. Escape is tried first and must
    // neither close the alert nor reach the menu, and the answering key must not act on the menu
    // either.
    for (const eng::Key answer : {eng::Key::Return, eng::PadButtonKey(0)}) {
        Zekro_CloudSaving::ShowPopup("Alert", "Saved game has been saved successfully!");
        RunFrames(1);
        tap(eng::Key::Escape);
        EXPECT_EQ(menu.state, Vrek::MainMenu::State::Backup) << "the key was the alert's";
        ASSERT_NE(eng::Entity::Find("Alert"), nullptr);
        tap(answer);
        EXPECT_EQ(eng::Entity::Find("Alert"), nullptr) << "answered";
        EXPECT_EQ(menu.state, Vrek::MainMenu::State::Backup);
    }
    EXPECT_TRUE(LogContains(eng::LogLevel::Info, "OK button clicked"));

    eng::GameServices::Current().ShowAchievements([] {});
    RunFrames(1);
    ASSERT_TRUE(eng::GameServices::Current().AchievementsViewOpen());
    // Pad button 1 is B, which could also mean "back" to the menu. The last check makes sure that
    // the one press closed the view and nothing behind it.
    tap(eng::PadButtonKey(1));
    EXPECT_FALSE(eng::GameServices::Current().AchievementsViewOpen());
    EXPECT_EQ(menu.state, Vrek::MainMenu::State::Backup);
}

}  // namespace
}  // namespace content
