/*
 * Loads the main menu scene for each test and checks it two ways: by comparing the sizes and
 * contents of the menu's data and marker arrays, and by clicking through its screens. The fixture
 * resets the player state, registers the content, loads the scene and keeps a pointer to the
 * running menu. Tests then move between screens through widget clicks, each followed by a frame,
 * and read the outcome from the menu's state, its cars, the coin and the price tag. Clicks build
 * on one another, so a step only makes sense on the screen the earlier ones opened.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/menus/main_menu_scene.h"
#include "content/race/track_scenes.h"
#include "engine/core/entity.h"
#include "engine/core/scene.h"
#include "engine/testing/engine_test.h"
#include "engine/testing/ui_driver.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/championships/coin_flip.h"
#include "game/menus/main_menu.h"
#include "game/shell/player_info.h"

namespace content {
namespace {

using Vrek::MainMenu;

// The menu scene as the game builds it, from the data files.
class MainMenuSceneTest : public eng::testing::EngineTest {
protected:
    // Registration has to precede the load, which finds the scene by name. The menu instance is
    // read only after two frames have run. A fatal assertion here keeps the test body from
    // running, so tests may use menu_ without checking it for null.
    void SetUp() override {
        EngineTest::SetUp();
        PlayerInfo::ResetState();
        RegisterRaceContent();
        RegisterMainMenuScene();
        ASSERT_TRUE(eng::SceneManager::LoadScene("MainMenu25"));
        RunFrames(2);
        menu_ = MainMenu::instance.Get();
        ASSERT_NE(menu_, nullptr);
    }

    // Gives 0 for an empty list. Teams take turns on the same markers, so the largest team decides
    // how many are needed.
    static size_t MostRacers(const std::vector<MainMenu::MenuTeams>& teams) {
        size_t most = 0;
        for (const auto& team : teams)
            most = std::max(most, team.teamData->teamschampionshipRacers.size());
        return most;
    }

    // Clicks a widget of the menu's canvas and lets a frame pass.
    bool Press(const std::string& path) {
        // The result says only whether the click succeeded, not which screen followed; callers
        // check the state for that. The frame runs even after a failed click.
        const bool clicked = eng::testing::Click("MenuCanvas/" + path);
        RunFrames(1);
        return clicked;
    }

    // Whether each car of the team stands on its turntable of the main screen.
    bool OnTurntables(const MainMenu::MenuTeams& team) const {
        // Car j is compared with turntable j, so vehiclePositions must be at least as long as the
        // team's car list. One inactive or displaced car is enough for false, while a team without
        // cars gives true.
        for (size_t j = 0; j < team.menuVehicles.size(); ++j) {
            const eng::Transform& car = *team.menuVehicles[j].vehicle;
            if (!car.GetEntity().ActiveInHierarchy()) return false;
            if (eng::Vec3::Distance(car.Position(), menu_->vehiclePositions[j]->Position()) > 0.01f)
                return false;
        }
        return true;
    }

    // Not owned: it points at the menu of the loaded scene, so it holds only as long as that scene
    // does.
    MainMenu* menu_ = nullptr;
};

// Every index a screen can reach has its marker, stand and car.
TEST_F(MainMenuSceneTest, TheMarkerArraysMatchTheListsTheyAreIndexedBy) {
    const size_t racers = std::max(MostRacers(menu_->menuTeams), MostRacers(menu_->derbyTeams));
    // The exact count also keeps the checks below meaningful, since with empty team lists racers
    // would be 0 and any marker array would pass.
    EXPECT_EQ(racers, 4u);
    EXPECT_GE(menu_->cameraPositions.size(), racers);
    EXPECT_GE(menu_->vehiclePositions.size(), racers);
    EXPECT_GE(menu_->playerTeamSelectVehiclePositions.size(), racers);
    EXPECT_GE(menu_->opponentTeamSelectVehiclePositions.size(), racers);
    for (const auto* list : {&menu_->menuTeams, &menu_->derbyTeams}) {
        for (const auto& team : *list) {
            SCOPED_TRACE(team.teamData->Name());
            // A racer's index also picks the car, so the two lists must be equally long, not
            // merely long enough.
            EXPECT_EQ(team.menuVehicles.size(), team.teamData->teamschampionshipRacers.size());
            for (const auto& car : team.menuVehicles)
                EXPECT_TRUE(car.vehicle) << car.resourceName;
        }
    }
    // Camera positions and targets belong to one track each, unlike the car markers that teams
    // share, hence equality instead of a minimum.
    EXPECT_EQ(menu_->trackSelectionCameraPositions.size(), menu_->menuTracks.size());
    EXPECT_EQ(menu_->trackSelectionCameraTargets.size(), menu_->menuTracks.size());
    const size_t ss = menu_->championshipsData.size();
    const size_t derby = menu_->derbyChampionshipsData.size();
    EXPECT_EQ(menu_->supersChampSelectionCameraPositions.size(), ss);
    EXPECT_EQ(menu_->supersChampSelctionCameraTargets.size(), ss);
    EXPECT_EQ(menu_->ssTrophyCameraPositions.size(), ss);
    EXPECT_EQ(menu_->ssTrophyCameraTargets.size(), ss);
    EXPECT_EQ(menu_->derbyChampSelectionCameraPositions.size(), derby);
    EXPECT_EQ(menu_->derbyChampSelctionCameraTargets.size(), derby);
    EXPECT_EQ(menu_->derbyTrophyCameraPositions.size(), derby);
    EXPECT_EQ(menu_->derbyTrophyCameraTargets.size(), derby);
    EXPECT_GE(ss, 15u) << "the last championship of a list is won through the one before";
    EXPECT_GE(derby, 15u);
}

TEST_F(MainMenuSceneTest, EachClassOffersARaceFromItsFirstChoice) {
    // A quick race sets an own team against an opponent, so either class needs two teams.
    EXPECT_GE(menu_->menuTeams.size(), 2u);
    EXPECT_GE(menu_->derbyTeams.size(), 2u);
    EXPECT_GT(menu_->menuTeams.size(), 9u);
    EXPECT_TRUE(menu_->menuTeams[9].unlocked) << "the superstock class starts on team 9";
    EXPECT_TRUE(menu_->derbyTeams[0].unlocked) << "the derby class starts on team 0";
    ASSERT_FALSE(menu_->menuTracks.empty());
    EXPECT_TRUE(menu_->menuTracks[0].unlocked);
    for (const auto& track : menu_->menuTracks) {
        // The time of day is appended to the scene name without a separator: a sceneName of "Oval"
        // would need "OvalNight" registered.
        for (const char* time : {"", "Sunset", "Night"})
            EXPECT_TRUE(eng::SceneManager::IsRegistered(track.sceneName + time)) << track.name;
    }
    for (const auto* list : {&menu_->menuTeams, &menu_->derbyTeams}) {
        // Comparing the list's address tells which class is being walked: the flag must be true
        // throughout derbyTeams and false throughout menuTeams.
        for (const auto& team : *list)
            EXPECT_EQ(team.teamData->demoDerbyTeam, list == &menu_->derbyTeams);
    }
}

// Every screen has its panel and the shared widgets are there, so no screen comes up empty.
TEST_F(MainMenuSceneTest, EveryScreenHasItsPanelAndTheCoinItsControls) {
    for (const auto* panel : {&menu_->mainPanel,
                              &menu_->backupPanel,
                              &menu_->aboutPanel,
                              &menu_->chooseQuickClassPanel,
                              &menu_->chooseChampsClassPanel,
                              &menu_->teamSelectPanel,
                              &menu_->carSelectPanel,
                              &menu_->trackSelectPanel,
                              &menu_->coinFilpPanel,
                              &menu_->championshipTeamSelectPanel,
                              &menu_->championshipVehicleSelectPanel,
                              &menu_->championshipSelectPanel,
                              &menu_->continueChampionshipPanel,
                              &menu_->controlAssistPanel,
                              &menu_->optionsPanel,
                              &menu_->audioOptionsPanel,
                              &menu_->rearViewOptionsPanel,
                              &menu_->inGameStandingsOptionsPanel,
                              &menu_->qualityOptionsPanel,
                              &menu_->resolutionOptionsPanel,
                              &menu_->engineOptionsPanel,
                              &menu_->wheelOptionsPanel,
                              &menu_->trophiesPanel,
                              &menu_->mainTrophiesPanel,
                              &menu_->backButtonPanel})
        EXPECT_TRUE(*panel);
    // Fatal, because the next lines reach through the coin.
    ASSERT_TRUE(menu_->coin);
    EXPECT_TRUE(menu_->coin->HeadsButton);
    EXPECT_TRUE(menu_->coin->TailsButton);
    EXPECT_TRUE(menu_->coin->StartRaceButton);
    EXPECT_TRUE(menu_->coin->HeadsOrTailsText);
    EXPECT_TRUE(menu_->mainCamera);
    EXPECT_EQ(menu_->state, MainMenu::State::Main);
    EXPECT_FALSE(LogContains(eng::LogLevel::Error, "")) << "the scene builds without an error";
}

// From the team screen's line-up back to the main screen: the chosen team stands on the main
// screen's turntables again and the opponent's cars are gone.
TEST_F(MainMenuSceneTest, BackToTheMainScreenPutsTheChosenTeamOnItsTurntables) {
    ASSERT_TRUE(OnTurntables(menu_->menuTeams[menu_->teamsIndex]));
    for (const char* step :
         {"MainPanel/Buttons/QuickRace", "ChooseQuickClassPanel/Classes/Superstock",
          "TrackSelectPanel/Track/Select"})
        ASSERT_TRUE(Press(step)) << step;
    ASSERT_EQ(menu_->state, MainMenu::State::TeamSelect);
    // Read after the class choice, which sets the team the class starts on. The references stay on
    // these two teams even if the indexes move on the way back.
    const MainMenu::MenuTeams& own = menu_->menuTeams[menu_->teamsIndex];
    const MainMenu::MenuTeams& rival = menu_->menuTeams[menu_->opponentIndex];
    EXPECT_FALSE(OnTurntables(own)) << "on the line-up stands";
    // The first Back returns to the track screen, the second reaches the main screen.
    ASSERT_TRUE(Press("BackButton/Back"));
    ASSERT_TRUE(Press("BackButton/Back"));
    ASSERT_EQ(menu_->state, MainMenu::State::Main);
    EXPECT_TRUE(OnTurntables(own));
    for (const auto& car : rival.menuVehicles)
        EXPECT_FALSE(car.vehicle->GetEntity().ActiveInHierarchy());
}

// Back from the car screen after a toss and on to the coin again: the calls are offered again,
// the old result and START RACE are gone, and a second toss lands with its own result.
TEST_F(MainMenuSceneTest, TheCoinCanBeTossedAgainAfterItsScreenOpensAgain) {
    for (const char* step :
         {"MainPanel/Buttons/QuickRace", "ChooseQuickClassPanel/Classes/Superstock",
          "TrackSelectPanel/Track/Select", "TeamSelectPanel/Select", "CarSelectPanel/Car/Choose",
          "CoinFlipPanel/Toss/Heads"})
        ASSERT_TRUE(Press(step)) << step;
    const Vrek::CoinFlip& coin = *menu_->coin;
    // The start button appearing marks the end of the toss. The limit is 300 frames, five seconds
    // at 60 frames a second.
    ASSERT_TRUE(RunUntil([&] { return coin.StartRaceButton->ActiveSelf(); }, 5 * 60));
    // A result must be showing now, or the later check for an empty text would not prove that
    // reopening clears it.
    ASSERT_FALSE(coin.HeadsOrTailsText->GetText().empty());

    ASSERT_TRUE(Press("BackButton/Back"));
    ASSERT_EQ(menu_->state, MainMenu::State::VehicleSelect);
    ASSERT_TRUE(Press("CarSelectPanel/Car/Choose"));
    ASSERT_EQ(menu_->state, MainMenu::State::CoinFlip);
    EXPECT_TRUE(coin.HeadsButton->ActiveSelf());
    EXPECT_TRUE(coin.TailsButton->ActiveSelf());
    EXPECT_FALSE(coin.StartRaceButton->ActiveSelf());
    EXPECT_EQ(coin.HeadsOrTailsText->GetText(), "");

    ASSERT_TRUE(Press("CoinFlipPanel/Toss/Tails"));
    ASSERT_TRUE(RunUntil([&] { return coin.StartRaceButton->ActiveSelf(); }, 5 * 60));
    // The expected text is built from the side that actually came up, so the test holds for
    // either; false stands for the call of tails.
    EXPECT_EQ(coin.HeadsOrTailsText->GetText(), Vrek::CoinFlip::ResultText(coin.isHeads, false));
}

// The price tag stands over the showroom's centre line: behind a price it has a backing, and
// without one no empty box.
TEST_F(MainMenuSceneTest, ThePriceTagIsBackedOnlyWhileItShowsAPrice) {
    const eng::Transform& tag = *eng::Entity::Find("MenuCanvas")->GetTransform().Find("PriceTag");
    // What is watched is the image component's enabled flag, not whether the tag's entity is
    // active.
    const eng::Image& backing = *tag.GetEntity().GetComponent<eng::Image>();
    EXPECT_FALSE(backing.IsEnabled()) << "the main screen";
    for (const char* step :
         {"MainPanel/Buttons/QuickRace", "ChooseQuickClassPanel/Classes/Superstock",
          "TrackSelectPanel/Track/Select"})
        ASSERT_TRUE(Press(step)) << step;
    EXPECT_FALSE(backing.IsEnabled()) << "an unlocked team has no price";
    // Next moves teamsIndex, so the condition looks at a new team each time round. The loop ends
    // on the first locked team and relies on the data having one.
    while (menu_->menuTeams[menu_->teamsIndex].unlocked)
        ASSERT_TRUE(Press("TeamSelectPanel/OwnTeam/Next"));
    EXPECT_EQ(menu_->itemPriceText->GetText(), "25,000 Cr");
    EXPECT_TRUE(backing.IsEnabled());
    // The track screen uses the same tag, so the locked team's price must not leave its backing
    // behind.
    ASSERT_TRUE(Press("BackButton/Back"));
    EXPECT_FALSE(backing.IsEnabled()) << "the first track is unlocked";
}

}  // namespace
}  // namespace content
