/*
 * Tests the path from the track screen to a running race. The adjusters change the selected
 * track's fields and the labels, then Play or PlaySpecialEvent checks the choice, writes the
 * race's settings to PlayerPrefs and starts loading a scene. Results are read back from the menu's
 * fields, the stored keys, the captured log and the active scene. Several tests set menu.state
 * directly, which skips the screen's own opening method.
 */
#include <gtest/gtest.h>

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/storage/player_prefs.h"
#include "tests/game/menus/kit_menu_fixture.h"

namespace Vrek::testing {
namespace {

using eng::PlayerPrefs;

TEST_F(KitMenuTest, TheAdjustersStopAtTheirEnds) {
    MenuManager& menu = Start();
    menu.state = KitState::TrackSelect;
    MenuManager::MenuTrack& track = menu.menuTracks[0];

    // Each limit is tested by starting on it and stepping outwards once. Laps stay within 1 to
    // 1000 and opponents within 0 to 5.
    track.laps = 1000;
    menu.AdjustLaps(1);
    EXPECT_EQ(track.laps, 1000);
    track.laps = 1;
    menu.AdjustLaps(-1);
    EXPECT_EQ(track.laps, 1);

    track.aiCount = 5;
    menu.AdjustAiCount(1);
    EXPECT_EQ(track.aiCount, 5) << "maxOpponents";
    track.aiCount = 0;
    menu.AdjustAiCount(-1);
    EXPECT_EQ(track.aiCount, 0);

    // Two steps up end at 1, so the second is held back. The step of -5 further down lands on
    // "Day", which shows that a large step is clamped and does not wrap.
    menu.AdjustDayNight(1);
    menu.AdjustDayNight(1);
    EXPECT_EQ(track.dayornight, 1);
    EXPECT_EQ(TextOf(menu.dayornighttext), "Night");
    menu.AdjustDayNight(-5);
    EXPECT_EQ(TextOf(menu.dayornighttext), "Day");
}

TEST_F(KitMenuTest, TheRaceTypeStepsFromCircuitToDriftAndNoFurther) {
    MenuManager& menu = Start();
    menu.state = KitState::TrackSelect;
    MenuManager::MenuTrack& track = menu.menuTracks[0];
    // The stepping works from menu.raceTypeIndex and not from the track's own type. Elimination is
    // therefore overwritten with Circuit, the type at index 1, instead of being stepped back from.
    track.raceType = RaceType::Elimination;
    menu.AdjustRaceType(-1);
    EXPECT_EQ(menu.raceTypeIndex, 1);
    EXPECT_EQ(track.raceType, RaceType::Circuit);
    // From index 1 the first six steps reach indices 2 to 7, and the seventh stays at 7, which is
    // why Drift is listed twice.
    const RaceType expected[] = {RaceType::LapKnockout, RaceType::TimeTrial,   RaceType::SpeedTrap,
                                 RaceType::Checkpoints, RaceType::Elimination, RaceType::Drift,
                                 RaceType::Drift};
    for (const RaceType type : expected) {
        menu.AdjustRaceType(1);
        EXPECT_EQ(track.raceType, type);
    }
    EXPECT_EQ(menu.raceTypeIndex, 7);
    EXPECT_EQ(TextOf(menu.raceType), "Drift");
}

TEST_F(KitMenuTest, TheDifficultyStepsToHardAndTheIndexIsSharedByEveryTrack) {
    MenuManager& menu = Start();
    menu.state = KitState::TrackSelect;
    // The first step up gives Easy because the index starts at Custom, the lowest entry. The
    // fourth step has nowhere to go and stays at Hard.
    const AiDifficulty expected[] = {AiDifficulty::Easy, AiDifficulty::Meduim, AiDifficulty::Hard,
                                     AiDifficulty::Hard};
    for (const AiDifficulty difficulty : expected) {
        menu.AdjustAiDifficulty(1);
        EXPECT_EQ(menu.menuTracks[0].aiDifficulty, difficulty);
    }
    EXPECT_EQ(TextOf(menu.aiDifficulty), "Hard");
    menu.AdjustAiDifficulty(-5);
    EXPECT_EQ(menu.menuTracks[0].aiDifficulty, AiDifficulty::Custom);
    // Another track goes on from where the index was left.
    menu.AdjustAiDifficulty(1);
    // The step before this brought the index to Easy on the first track. One more step on the
    // second track gives Meduim, although that track was never adjusted before.
    menu.NextArrow();
    menu.AdjustAiDifficulty(1);
    EXPECT_EQ(menu.menuTracks[1].aiDifficulty, AiDifficulty::Meduim);
    // The stored string still says Easy after the steps, so adjusting a track does not write this
    // preference.
    EXPECT_EQ(PlayerPrefs::GetString("AiDifficulty"), "Easy") << "the race reads the settings";
}

// Each launch hands the race its keys and loads the right scene: the track's with "Night" at
// night, the event's as it is.
TEST_F(KitMenuTest, PlayHandsOverTheTrackAndLoadsItsSceneAtItsTimeOfDay) {
    struct Case {
        const char* what;
        bool event;
        int dayornight;
        const char* scene;
    };
    // The event row also puts the track at night, to show that the event's scene name gets no
    // suffix from it.
    const Case cases[] = {{"day track", false, 0, "TrackA"},
                          {"night track", false, 1, "TrackANight"},
                          {"special event", true, 1, "TrackASunset"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MenuManager& menu = Start();
        menu.menuTracks[0].dayornight = c.dayornight;
        // The track launches store 1 under DontUseRedLights. The event, run last, must read 0, so
        // it may not inherit the value left by the passes before it.
        menu.menuTracks[0].dontUseRedLights = true;
        menu.menuTracks[0].aiCount = 3;
        menu.menuTracks[0].laps = 7;
        if (c.event) {
            menu.SpecialEventSelect();
            menu.PlaySpecialEvent();
        } else {
            menu.TrackSelect();
            menu.Play();
        }
        EXPECT_EQ(menu.state, KitState::Loading);
        EXPECT_EQ(ShownPanels(), std::vector<std::string>{"loadingPanel"});
        EXPECT_EQ(PlayerPrefs::GetString("PlayerVehicle"), "KitCar0");
        EXPECT_EQ(PlayerPrefs::GetString("RaceType"), c.event ? "Elimination" : "Circuit");
        EXPECT_EQ(PlayerPrefs::GetInt("Opponents"), c.event ? 2 : 3);
        EXPECT_EQ(PlayerPrefs::GetInt("Laps"), c.event ? 6 : 7);
        EXPECT_EQ(PlayerPrefs::GetInt("DontUseRedLights"), c.event ? 0 : 1);
        EXPECT_EQ(PlayerPrefs::GetInt("DontGetAgro"), 0);
        EXPECT_EQ(LogContains("SETTING OPPONENTS: 2"), c.event);
        EXPECT_EQ(LogContains("SETTING LAPS: 6"), c.event);
        // The bar outlives the menu's scene here, to be read once the race scene is up.
        eng::KeepAcrossLoads(menu.loadingBar->GetEntity());
        // The menu goes away with its scene, so the handle is copied while the menu can still be
        // read. After the load the test uses this copy and no longer touches the menu.
        const eng::Handle<eng::Image> bar = menu.loadingBar;
        const std::string scene = c.scene;
        EXPECT_TRUE(RunUntil([&] { return eng::SceneManager::ActiveSceneName() == scene; }, 10));
        EXPECT_FLOAT_EQ(bar->FillAmount(), 0.9f) << "the engine's raw progress";
        // An entity kept across loads is not removed by the next scene change, so each pass has to
        // destroy its own bar.
        eng::Destroy(bar->GetEntity());
        // The log checks expect no event lines in a track pass, so lines captured in one pass must
        // not reach the next.
        eng::Log::ClearCaptured();
    }
}

// The launch is checked first: a locked track or car, a scene the game does not have and a second
// press while loading change nothing.
TEST_F(KitMenuTest, PlayRefusesWhatCannotBeRaced) {
    MenuManager& menu = Start();
    menu.TrackSelect();
    menu.trackIndex = 1;  // locked
    menu.Play();
    EXPECT_EQ(menu.state, KitState::TrackSelect);
    // Laps is written by a launch, so its absence shows that the refusal came before any settings
    // were stored.
    EXPECT_FALSE(PlayerPrefs::HasKey("Laps"));

    menu.trackIndex = 0;
    menu.menuTracks[0].sceneName = "Nowhere";
    menu.Play();
    EXPECT_EQ(menu.state, KitState::TrackSelect) << "no scene: the loading panel would stay";
    EXPECT_TRUE(LogContains(eng::LogLevel::Error, "has no scene 'Nowhere'"));

    // Each earlier obstacle is removed before the next is set up, so every refusal has a single
    // cause.
    menu.menuTracks[0].sceneName = "TrackA";
    menu.vehicleIndex = 1;  // a locked car
    menu.Play();
    EXPECT_EQ(menu.state, KitState::TrackSelect);

    menu.vehicleIndex = 0;
    menu.Play();
    ASSERT_TRUE(menu.LoadPending());
    // The accepted launch has just written this key. Deleting it makes a second write visible,
    // which an unchanged value would hide.
    PlayerPrefs::DeleteKey("Laps");
    menu.Play();
    EXPECT_FALSE(PlayerPrefs::HasKey("Laps")) << "a press while the race loads is ignored";
    menu.InfoSelect();
    EXPECT_EQ(menu.state, KitState::Loading);
}

}  // namespace
}  // namespace Vrek::testing
