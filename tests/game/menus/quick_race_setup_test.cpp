/*
 * Drives the menu through the steps of a quick race (class, track, team, car, coin) and checks
 * what they leave in the menu's fields, in PlayerPrefs and in the scene. Choosing a class loads
 * that class's own team index and moves the opponent clear of it; the later steps store the
 * choices and end in StartQuickRace or Play. StartQuickRace hands both teams over in a
 * QuickRaceManager that survives the scene change, while Play stores the race in keys and creates
 * no manager. Steps work on the indices and state left by earlier ones, so the tests call them in
 * screen order or set those fields by hand.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/storage/player_prefs.h"
#include "game/championships/quick_race_manager.h"
#include "game/menus/main_menu.h"
#include "game/vehicles/audio/sound_manager.h"
#include "tests/game/menus/menu_fixture.h"

namespace Vrek::testing {
namespace {

using QuickRaceSetupTest = MenuTest;

// With nothing stored, superstock falls back to team 9 and derby to team 0. The opponent has no
// stored index here and stays at 1 through both choices, as it collides with neither default.
TEST_F(QuickRaceSetupTest, EachClassStartsOnItsStoredTeamOrItsDefault) {
    MainMenu& menu = StartMenu();
    menu.ChooseSSQuickRace();
    EXPECT_EQ(menu.state, State::TrackSelect);
    EXPECT_FALSE(menu.choseDerbyTeams);
    EXPECT_EQ(menu.teamsIndex, 9);
    EXPECT_EQ(menu.opponentIndex, 1);
    menu.ChooseDerbyQuickRace();
    EXPECT_TRUE(menu.choseDerbyTeams);
    EXPECT_EQ(menu.teamsIndex, 0);
    EXPECT_EQ(menu.opponentIndex, 1);

    // The keys are written after the menu has started and still take effect, so the index is read
    // at the moment a class is chosen. Two separate keys keep 6 and 3 from overwriting each other.
    eng::PlayerPrefs::SetInt("SSTeamsIndex", 6);
    eng::PlayerPrefs::SetInt("DerbyTeamsIndex", 3);
    menu.ChooseSSQuickRace();
    EXPECT_EQ(menu.teamsIndex, 6);
    menu.ChooseDerbyQuickRace();
    EXPECT_EQ(menu.teamsIndex, 3);
}

// Entering the track screen moves an opponent off the own team; an opponent index from the
// longer list of the other class is wrapped into the new one first.
TEST_F(QuickRaceSetupTest, EnteringTheClassSeparatesTheTeams) {
    struct Case {
        bool derby;
        int team;
        int opponent;
        int expectedOpponent;
    };
    // With no arrow pressed, a colliding opponent moves one down (5 becomes 4, 1 becomes 0),
    // except at 0, where it moves up to 1 instead of wrapping to the end of the list. An opponent
    // that doesn't collide stays: 1 against 9 is unchanged, and 7 in four teams wraps to 3, clear
    // of team 1.
    const std::vector<Case> cases = {
        {false, 0, 0, 1}, {false, 5, 5, 4}, {false, 1, 1, 0},
        {false, 9, 1, 1}, {true, 2, 10, 1},  // 10 wraps to 2 in the four derby teams, then collides
        {true, 0, 8, 1},                     // 8 wraps to 0
        {true, 1, 7, 3},
    };
    MainMenu& menu = StartMenu(12, 4);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.team << " v " << c.opponent);
        // The own team has to come in through its key, because choosing the class overwrites
        // teamsIndex. The opponent is set in the field itself, which carries over from one class
        // to the next; that is how a 10 can reach a list of four.
        eng::PlayerPrefs::SetInt(c.derby ? "DerbyTeamsIndex" : "SSTeamsIndex", c.team);
        menu.opponentIndex = c.opponent;
        // The arrow flags decide which way a collision is resolved. Both are cleared so that each
        // row tests the rule for a screen entered without an arrow.
        menu.leftArrowPressed = menu.rightArrowPressed = false;
        c.derby ? menu.ChooseDerbyQuickRace() : menu.ChooseSSQuickRace();
        EXPECT_EQ(menu.teamsIndex, c.team);
        EXPECT_EQ(menu.opponentIndex, c.expectedOpponent);
    }
}

// After an arrow press the team being stepped skips the other one, in the arrow's direction.
TEST_F(QuickRaceSetupTest, ArrowsNeverLeaveBothTeamsTheSame) {
    struct Case {
        bool ownTeam;  // the own team's arrows, else the opponent's
        bool next;
        int team;
        int opponent;
        int expectedTeam;
        int expectedOpponent;
    };
    // The step comes first, then the collision check, and both wrap. Opponent 2 stepped up against
    // team 3 lands on 3 and goes on to 4; opponent 11 against team 0 wraps to 0 and goes on to 1.
    // Own team 10 stepped up against 11 passes over it to 0. The row 5 v 7 is a plain step to 8
    // without a collision.
    const std::vector<Case> cases = {
        {false, true, 3, 2, 3, 4},     {false, false, 3, 4, 3, 2},  {false, true, 0, 11, 0, 1},
        {false, false, 11, 0, 11, 10}, {false, true, 5, 7, 5, 8},   {true, true, 2, 3, 4, 3},
        {true, false, 4, 3, 2, 3},     {true, true, 10, 11, 0, 11}, {true, false, 0, 11, 10, 11},
    };
    MainMenu& menu = StartMenu(12, 4);
    menu.ChooseSSQuickRace();
    menu.SelectTrack();
    // Stops the test here on failure, because the opponent arrows do nothing on another screen and
    // each row below would then fail for the wrong reason.
    ASSERT_EQ(menu.state, State::TeamSelect);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.team << " v " << c.opponent);
        menu.teamsIndex = c.team;
        menu.opponentIndex = c.opponent;
        if (c.ownTeam)
            c.next ? menu.NextArrow() : menu.PreviousArrow();
        else
            c.next ? menu.NextOpponentArrow() : menu.PreviousOpponentArrow();
        EXPECT_EQ(menu.teamsIndex, c.expectedTeam);
        EXPECT_EQ(menu.opponentIndex, c.expectedOpponent);
    }
    menu.state = State::VehicleSelect;
    menu.opponentIndex = 6;
    menu.NextOpponentArrow();
    EXPECT_EQ(menu.opponentIndex, 6) << "the opponent arrows work on the team screen only";
}

// A quick race needs two different teams, so a class with a single one is refused with an error.
// The state is set to the class screen by hand first, so that staying there can be told from never
// having left the main screen.
TEST_F(QuickRaceSetupTest, AClassWithOneTeamHasNoQuickRace) {
    MainMenu& menu = StartMenu(12, 1);
    menu.state = State::ChooseQuickClass;
    menu.ChooseDerbyQuickRace();
    EXPECT_EQ(menu.state, State::ChooseQuickClass);
    EXPECT_TRUE(LogContains(eng::LogLevel::Error, "the derby class has 1 team(s)"));
}

// The keys each step of the set-up writes for the menu and for the race.
TEST_F(QuickRaceSetupTest, TheStepsWriteTheirKeys) {
    MainMenu& menu = StartMenu(12, 4);
    menu.ChooseDerbyQuickRace();
    menu.trackIndex = 1;
    menu.SelectTrack();
    menu.teamsIndex = 2;
    menu.SelectTeam();
    EXPECT_EQ(menu.state, State::VehicleSelect);
    // The chosen index goes both to the general key, which the menu reads at its start, and to the
    // key of the class. The superstock key stays absent, so a derby choice can't change where
    // superstock starts next time.
    EXPECT_EQ(eng::PlayerPrefs::GetInt("TeamsIndex"), 2);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("DerbyTeamsIndex"), 2);
    EXPECT_FALSE(eng::PlayerPrefs::HasKey("SSTeamsIndex"));
    EXPECT_EQ(eng::PlayerPrefs::GetString("PlayerTeam"), "Derby2");
    EXPECT_TRUE(menu.derbyTeams[2].teamData->isPlayer);
    EXPECT_FALSE(menu.derbyTeams[0].teamData->isPlayer);

    menu.vehicleIndex = 3;
    menu.ChooseVehicle();
    EXPECT_EQ(menu.state, State::CoinFlip);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("SelectedVehicle"), 3);
    // The car's number in the stored name counts from 1 while vehicleIndex counts from 0, so index
    // 3 of team Derby2 is stored as Derby2_4.
    EXPECT_EQ(eng::PlayerPrefs::GetString("PlayerVehicle"), "Derby2_4");
    EXPECT_EQ(menu.cameraTarget.Get(), &menu.coin->GetTransform());

    menu.AllocateGrids();
    EXPECT_TRUE(eng::PlayerPrefs::HasKey("Vehicle1"));
    // The stored value is 0, which a missing key would also give by default; the fallback of -1
    // keeps the two apart.
    EXPECT_EQ(eng::PlayerPrefs::GetInt("Vehicle1", -1), 0);
    for (const char* key : {"RaceType", "Opponents", "Laps"})
        EXPECT_FALSE(eng::PlayerPrefs::HasKey(key)) << key << " is written only by Play";
}

// "PlayerPole" is 1 exactly when the call matches the outcome; the coin is told both.
TEST_F(QuickRaceSetupTest, TheCoinTossGivesPoleToTheRightCall) {
    MainMenu& menu = StartMenu();
    std::set<std::pair<bool, bool>> seen;
    // One seed gives one outcome, and both calls are tried on it, which adds two of the four
    // pairs. Two seeds with different outcomes are therefore enough; the limit of 100 ends the
    // loop if the generator keeps giving the same side.
    for (uint32_t seed = 1; seen.size() < 4 && seed < 100; ++seed) {
        for (const bool callHeads : {true, false}) {
            eng::Random::InitState(seed);
            const bool heads = eng::Random::Range(0, 2) == 0;
            // Seeding again rewinds the generator, so the menu's own draw repeats the one just
            // made and the test knows the outcome beforehand. This holds as long as the toss is
            // the first draw the menu makes and reads 0 in a range of two as heads.
            eng::Random::InitState(seed);
            // Cleared before each toss; otherwise the flag left by the previous one would satisfy
            // the check below.
            menu.coin->flip = false;
            callHeads ? menu.ChooseHeads() : menu.ChooseTails();
            SCOPED_TRACE(::testing::Message() << "call heads " << callHeads << ", heads " << heads);
            EXPECT_EQ(eng::PlayerPrefs::GetInt("PlayerPole", -1), callHeads == heads ? 1 : 0);
            EXPECT_EQ(menu.playerPole, callHeads == heads);
            EXPECT_EQ(menu.coin->isHeads, heads);
            EXPECT_EQ(menu.coin->playerChoseHeads, callHeads);
            EXPECT_TRUE(menu.coin->flip);
            EXPECT_TRUE(LogContains(heads ? "HEADS!" : "TAILS!"));
            seen.insert({callHeads, heads});
        }
    }
    EXPECT_EQ(seen.size(), 4u) << "both calls met both outcomes";
}

// The team screen lines up the cars of both teams at their own sets of positions; the car screen
// keeps the own team, moved to other positions, and hides the rival. Teams 9 and 1 are the indices
// a menu without stored teams starts with.
TEST_F(QuickRaceSetupTest, TheShowroomShowsTheTeamsOfTheScreen) {
    MainMenu& menu = StartMenu(12, 4);
    menu.ChooseSSQuickRace();
    menu.SelectTrack();
    const auto& own = menu.menuTeams[9];
    const auto& rival = menu.menuTeams[1];
    for (int j = 0; j < kCarsPerTeam; ++j) {
        EXPECT_TRUE(Car(own, j).GetEntity().ActiveSelf());
        EXPECT_TRUE(Car(rival, j).GetEntity().ActiveSelf());
        EXPECT_EQ(Car(own, j).Position(), menu.playerTeamSelectVehiclePositions[j]->Position());
        EXPECT_EQ(Car(rival, j).Position(), menu.opponentTeamSelectVehiclePositions[j]->Position());
    }
    EXPECT_FALSE(Car(menu.menuTeams[4], 0).GetEntity().ActiveSelf());
    EXPECT_FALSE(Car(menu.derbyTeams[0], 0).GetEntity().ActiveSelf());

    // A scale other than 1 is planted on one car so that the check below proves the car screen
    // resets it.
    Car(own, 2).SetLocalScale({2, 2, 2});
    menu.SelectTeam();
    menu.vehicleIndex = 2;
    // The arrow steps the car from 2 to 3 and refreshes the showroom, which is why the camera is
    // expected on car 3 at the end.
    menu.NextArrow();
    for (int j = 0; j < kCarsPerTeam; ++j) {
        EXPECT_TRUE(Car(own, j).GetEntity().ActiveSelf());
        EXPECT_FALSE(Car(rival, j).GetEntity().ActiveSelf());
        EXPECT_EQ(Car(own, j).Position(), menu.vehiclePositions[j]->Position());
        EXPECT_EQ(Car(own, j).LocalScale(), eng::Vec3(1, 1, 1));
    }
    EXPECT_EQ(menu.cameraTarget.Get(), &Car(own, 3)) << "the car screen looks at the car";
}

// The scene name is the track's base name plus a suffix for the time of day, and day has none:
// TrackB, TrackBSunset, TrackBNight. A timeOfDay beyond these three gives an empty name rather
// than falling back to day.
TEST_F(QuickRaceSetupTest, TheTimeOfDayPicksTheTrackScene) {
    MainMenu& menu = StartMenu();
    menu.trackIndex = 1;
    EXPECT_EQ(menu.QuickRaceSceneName(), "TrackB") << "no toggle touched";
    menu.SelectTrackSunset(true);
    EXPECT_EQ(menu.QuickRaceSceneName(), "TrackBSunset");
    menu.SelectTrackDay(false);
    EXPECT_EQ(menu.QuickRaceSceneName(), "TrackBSunset") << "a toggle switched off sets nothing";
    menu.SelectTrackNight(true);
    EXPECT_EQ(menu.QuickRaceSceneName(), "TrackBNight");
    menu.timeOfDay = 3;
    EXPECT_EQ(menu.QuickRaceSceneName(), "");
}

// Adds a sound manager and a shortcut to the coin screen for the tests of the last step, where the
// menu gives way to the race. Tests that need an earlier screen start the menu themselves.
class QuickRaceHandOffTest : public MenuTest {
protected:
    // Through the screens to the coin: superstock, the second track at night, team 9 against 1,
    // the third car, heads.
    MainMenu& ToTheCoin() {
        eng::Entity& sound = eng::Entity::Create("SoundManager");
        sound_ = &sound.AddComponent<SoundManager>();
        MainMenu& menu = StartMenu();
        menu.ChooseSSQuickRace();
        menu.trackIndex = 1;
        menu.SelectTrackNight(true);
        menu.SelectTrack();
        menu.SelectTeam();
        menu.vehicleIndex = 2;
        menu.ChooseVehicle();
        menu.ChooseHeads();
        return menu;
    }
    // Null until ToTheCoin has run; the entity it points into is created there, ahead of the menu.
    SoundManager* sound_ = nullptr;
};

TEST_F(QuickRaceHandOffTest, StartCarriesBothTeamsIntoTheTrackSceneAtItsTimeOfDay) {
    MainMenu& menu = ToTheCoin();
    // A bare entity with the music's name is enough, because the menu finds the music by that name
    // when it stops it.
    const eng::Entity& music = eng::Entity::Create(std::string(SoundManager::kBackgroundMusic));
    menu.StartQuickRace();
    EXPECT_TRUE(music.IsDestroyed()) << "the menu music stops";
    ASSERT_NE(QuickRaceManager::Current(), nullptr);
    EXPECT_EQ(QuickRaceManager::Current()->GetEntity().Name(), "QuickRace");
    // Compares addresses: the manager refers to the same team data as the menu's list.
    EXPECT_EQ(QuickRaceManager::Current()->team1.Get(), menu.menuTeams[9].teamData.Get());
    EXPECT_EQ(QuickRaceManager::Current()->team2.Get(), menu.menuTeams[1].teamData.Get());
    EXPECT_EQ(eng::PlayerPrefs::GetString("PlayerVehicle"), "SS9_3");
    EXPECT_TRUE(menu.RaceLoadPending());
    EXPECT_EQ(menu.state, State::CoinFlip) << "the loading panel covers the menu";

    // A second press while the load is pending is turned away with a log line, so it can't start
    // another load.
    menu.StartQuickRace();
    EXPECT_TRUE(LogContains("the race is already loading"));
    ASSERT_TRUE(RunUntil([] { return eng::SceneManager::ActiveSceneName() == "TrackBNight"; }, 10));
    EXPECT_NE(QuickRaceManager::Current(), nullptr) << "the carrier is kept across the load";
}

TEST_F(QuickRaceHandOffTest, AMissingSceneOrALockedChoiceStaysOnTheCoinScreen) {
    MainMenu& menu = ToTheCoin();
    const eng::Entity& music = eng::Entity::Create(std::string(SoundManager::kBackgroundMusic));
    // The suffix is still added, so the error names NoSuchTrackNight. Each obstacle is undone
    // before the next is set up, so that each error has one possible cause.
    menu.menuTracks[1].sceneName = "NoSuchTrack";
    menu.StartQuickRace();
    EXPECT_TRUE(LogContains(eng::LogLevel::Error, "has no scene 'NoSuchTrackNight'"));
    menu.menuTracks[1].sceneName = "TrackB";
    // The track was selected while unlocked and is locked afterwards, which shows that the start
    // checks the locks again instead of relying on the earlier screens.
    menu.menuTracks[1].unlocked = false;
    menu.StartQuickRace();
    EXPECT_TRUE(LogContains(eng::LogLevel::Error, "TrackB Raceway is locked"));
    menu.menuTracks[1].unlocked = true;
    menu.menuTeams[9].unlocked = false;
    menu.StartQuickRace();
    EXPECT_TRUE(LogContains(eng::LogLevel::Error, "SS9 is locked"));
    EXPECT_EQ(QuickRaceManager::Current(), nullptr);
    EXPECT_FALSE(menu.RaceLoadPending());
    EXPECT_EQ(menu.state, State::CoinFlip);
    EXPECT_FALSE(music.IsDestroyed()) << "the music plays on";
    // A load can take effect some frames after the call, so a few frames pass before the scene is
    // checked.
    RunFrames(3);
    EXPECT_EQ(eng::SceneManager::ActiveSceneName(), "") << "no scene was loaded";
}

TEST_F(QuickRaceHandOffTest, LockedTracksAndTeamsCannotBeSelected) {
    MainMenu& menu = StartMenu();
    menu.ChooseSSQuickRace();
    menu.menuTracks[0].unlocked = false;
    menu.SelectTrack();
    EXPECT_EQ(menu.state, State::TrackSelect);
    menu.menuTracks[0].unlocked = true;
    menu.SelectTrack();
    menu.menuTeams[9].unlocked = false;
    menu.SelectTeam();
    EXPECT_EQ(menu.state, State::TeamSelect);
    // The missing key shows that a locked team is refused before anything is stored for it.
    EXPECT_FALSE(eng::PlayerPrefs::HasKey("PlayerTeam"));
}

TEST_F(QuickRaceHandOffTest, PlayWritesTheTeamsRaceWithoutACarrier) {
    MainMenu& menu = ToTheCoin();
    menu.Play();
    EXPECT_EQ(menu.state, State::Loading);
    EXPECT_EQ(eng::PlayerPrefs::GetString("RaceType"), "Teams");
    // Seven fits two teams of four cars less the player's own.
    EXPECT_EQ(eng::PlayerPrefs::GetInt("Opponents"), 7);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("Laps"), 12);
    EXPECT_EQ(eng::PlayerPrefs::GetString("PlayerTeam"), "SS9");
    EXPECT_EQ(QuickRaceManager::Current(), nullptr);
    ASSERT_TRUE(RunUntil([] { return eng::SceneManager::ActiveSceneName() == "TrackBNight"; }, 10));
}

}  // namespace
}  // namespace Vrek::testing
