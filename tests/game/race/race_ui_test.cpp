/*
 * Checks what the HUD shows for a given race: which panels are on, what the texts say, how
 * messages queue and expire, and where the speedometer needle points. Tests that need a race build
 * it before the HUD, push values in through public fields or SwitchRaceState, and read the widgets
 * back. Widgets that MakeHud does not supply, such as the pause buttons and the drift text, are
 * attached in its configure step, before the HUD wakes. Fades and message times advance only as
 * the tests run frames.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/core/scene.h"
#include "engine/render/text_mesh.h"
#include "engine/storage/player_prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/championships/teams_championship_manager.h"
#include "game/race/race_ui.h"
#include "game/vehicles/physics/vehicle_controller.h"
#include "race_fixture.h"

namespace Vrek {
namespace {

class RaceUiTest : public testing::RaceTest {
protected:
    // The order of this list is the column order of the table below, so the two must change
    // together. The standings and no-restarts panels are not covered.
    std::vector<bool> Panels(const RaceUI& ui) const {
        std::vector<bool> on;
        for (const auto* p :
             {&ui.championshipGridPanel, &ui.racePanel, &ui.pausePanel, &ui.failRacePanel,
              &ui.raceCompletePanel, &ui.replayPanel, &ui.controlUIPanel})
            on.push_back((*p)->ActiveSelf());
        return on;
    }
};

TEST_F(RaceUiTest, PanelsFollowTheRaceState) {
    RaceManager& race = MakeRace([](RaceManager& r) { r._raceType = RaceType::TimeTrial; });
    RaceUI& ui = MakeHud();
    struct Row {
        RaceState state;
        std::vector<bool> panels;  // grid, race, pause, fail, complete, replay, controls
    };
    // In each row exactly one of the first six panels is on. The controls, in the last column, go
    // with the race panel.
    const Row rows[] = {
        {RaceState::StartingGrid, {1, 0, 0, 0, 0, 0, 0}},
        {RaceState::Racing, {0, 1, 0, 0, 0, 0, 1}},
        {RaceState::UnPausing, {0, 1, 0, 0, 0, 0, 1}},
        {RaceState::RedLights, {0, 1, 0, 0, 0, 0, 1}},
        {RaceState::Paused, {0, 0, 1, 0, 0, 0, 0}},
        {RaceState::Complete, {0, 0, 0, 0, 1, 0, 0}},
        {RaceState::KnockedOut, {0, 0, 0, 1, 0, 0, 0}},
        {RaceState::Replay, {0, 0, 0, 0, 0, 1, 0}},
    };
    // The rows run on one HUD without a rebuild, so each also checks that the panels of the row
    // before were switched off.
    for (const Row& row : rows) {
        race.SwitchRaceState(row.state);
        EXPECT_EQ(Panels(ui), row.panels) << static_cast<int>(row.state);
    }
    EXPECT_TRUE(LogContains("RACE STATE: RedLights"));
    // Once retired, the driving controls stay hidden whatever the state.
    ui.RetireFromRaceUI();
    EXPECT_TRUE(ui.playerRetired);
    EXPECT_FALSE(ui.controlUIPanel->ActiveSelf());
    // The table left the HUD in Replay, where the controls are hidden anyway. These three states
    // are the ones that would switch them on, so they put the retired flag to the test.
    for (const RaceState state : {RaceState::Racing, RaceState::UnPausing, RaceState::RedLights}) {
        race.SwitchRaceState(state);
        EXPECT_FALSE(ui.controlUIPanel->ActiveSelf());
    }
}

TEST_F(RaceUiTest, PauseMenuGreysWhatCannotBeDone) {
    RaceManager& race = MakeRace();
    RaceUI& ui = MakeHud([&](RaceUI& hud) {
        hud.retireButton = &Panel(*hud.pausePanel, "Retire").AddComponent<eng::Button>();
        hud.retireButtonText = Text(*hud.pausePanel, "RetireText");
        hud.restartButtonText = Text(*hud.pausePanel, "RestartText");
    });
    const eng::Color grey{0.5f, 0.5f, 0.5f, 1};
    race.raceStarted = false;
    race.SwitchRaceState(RaceState::Paused);
    EXPECT_FALSE(ui.retireButton->Interactable());
    EXPECT_EQ(ui.retireButtonText->GetColor(), grey);
    EXPECT_EQ(ui.restartButtonText->GetColor(), eng::Color::White());
    race.raceStarted = true;
    eng::Entity::Create("Championship").AddComponent<TeamsChampionshipManager>();
    // The state is Paused already, but switching to it again must still refresh the buttons,
    // because the race has started and a championship now exists.
    race.SwitchRaceState(RaceState::Paused);
    EXPECT_TRUE(ui.retireButton->Interactable());
    EXPECT_EQ(ui.retireButtonText->GetColor(), eng::Color::White());
    EXPECT_EQ(ui.restartButtonText->GetColor(), grey) << "no restarts in a teams championship";
}

TEST_F(RaceUiTest, RaceTextsByRaceType) {
    struct Row {
        RaceType type;
        const char* rank;
        const char* lap;
        const char* current;
        const char* total;
        const char* last;
    };
    // The car is on lap 2 of 5 with rank 3 of 6. Checkpoints counts over the whole race, 4 per lap
    // times 5 laps, hence "5/20", and leaves the total and last times empty. Elimination shows its
    // own 30 s countdown instead of the car's lap time, and TimeTrial names the lap without a
    // total.
    const Row rows[] = {
        {RaceType::Circuit, "3/6", "2/5", "Current 00:12:50", "Total 01:02:03", "Last 00:40:00"},
        {RaceType::LapKnockout, "3/6", "2/5", "Current 00:12:50", "Total 01:02:03",
         "Last 00:40:00"},
        {RaceType::Runoff, "3/6", "2/5", "Current 00:12:50", "Total 01:02:03", "Last 00:40:00"},
        {RaceType::TimeTrial, "Pos 3/6", "Lap 2", "Current 00:12:50", "Total 01:02:03",
         "Last 00:40:00"},
        {RaceType::Checkpoints, "Pos 3/6", "CP 5/20", "Time : 00:12:50", "", ""},
        {RaceType::Elimination, "Pos 3/6", "Lap 2/5", "Time : 00:30:00", "Total 01:02:03",
         "Last 00:40:00"},
        {RaceType::Drift, "", "Lap 2/5", "Time 00:12:50", "Total 01:02:03", "Last 00:40:00"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.type));
        eng::testing::ResetEngineForTest(DataDir());
        RaceManager& race = MakeRace([&](RaceManager& r) {
            r._raceType = row.type;
            r.totalLaps = 5;
            r.eliminationTime = 30;
        });
        RaceUI& ui = MakeHud();
        Statistics& car = MakeCar("Me", "Player");
        RunFrames(2);
        race.totalLaps = 5;  // the race type's set-up may have changed it
        // Only one car exists, so the 6 is written by hand. No frame runs between here and
        // UpdateRaceTypeTexts, or the managers could work these values out again.
        RankManager::instance->currentRacers = 6;
        car.rank = 3;
        car.lap = 2;
        car.checkpoint = 5;
        car.checkpoints.resize(4);
        car.currentLapTime = "00:12:50";
        car.totalRaceTime = "01:02:03";
        car.prevLapTime = "00:40:00";
        ui.UpdateRaceTypeTexts();
        EXPECT_EQ(ui.racingUI.rank->GetText(), row.rank);
        EXPECT_EQ(ui.racingUI.lap->GetText(), row.lap);
        EXPECT_EQ(ui.racingUI.currentLapTime->GetText(), row.current);
        EXPECT_EQ(ui.racingUI.totalTime->GetText(), row.total);
        EXPECT_EQ(ui.racingUI.previousLapTime->GetText(), row.last);
        EXPECT_EQ(ui.racingUI.bestLapTime->GetText(), "Best --:--:--");
    }
}

TEST_F(RaceUiTest, LastAndBestLapPlaceholdersAndTheStoredRecord) {
    MakeRace([](RaceManager& r) { r._raceType = RaceType::Circuit; });
    RaceUI& ui = MakeHud();
    MakeCar("Me", "Player");
    RunFrames(2);
    EXPECT_EQ(ui.racingUI.previousLapTime->GetText(), "Last --:--:--");
    // The key ends in the active scene's name, so each scene has a record of its own. The HUD
    // picks it up on the next frame without being rebuilt.
    eng::PlayerPrefs::SetString("BestTime" + eng::SceneManager::ActiveSceneName(), "00:41:07");
    RunFrames(1);
    EXPECT_EQ(ui.racingUI.bestLapTime->GetText(), "Best 00:41:07");
}

TEST_F(RaceUiTest, StandingsShownByTheStoredOption) {
    struct Row {
        int stored;  // -1: missing
        bool shown;
    };
    for (const Row row : {Row{-1, true}, Row{0, false}, Row{5, true}}) {
        eng::testing::ResetEngineForTest(DataDir());
        eng::PlayerPrefs::DeleteAll();
        // For -1 nothing is written and the key stays missing, which counts as on. Of the stored
        // values, 0 hides the panel and 5 shows it.
        if (row.stored >= 0) eng::PlayerPrefs::SetInt("InRaceStandings", row.stored);
        MakeRace();
        RaceUI& ui = MakeHud();
        RunFrames(1);
        EXPECT_EQ(ui.inRaceStandingsPanel->ActiveSelf(), row.shown) << row.stored;
    }
}

TEST_F(RaceUiTest, MessagesQueueNewestFirstInWhiteAndEmptyOnesAreDropped) {
    MakeRace();
    RaceUI& ui = MakeHud();
    RunFrames(1);
    const auto& line = ui.racingUI.raceInfo;
    ui.ShowRaceInfo("third", 1, {1, 0, 0, 0.2f});
    EXPECT_EQ(line->GetText(), "third");
    EXPECT_EQ(line->GetColor(), (eng::Color{1, 0, 0, 1})) << "shown fully opaque";
    ui.ShowRaceInfo("", 1, eng::Color::White());
    ui.ShowRaceInfo("first", 5, {0, 1, 0, 1});
    ui.ShowRaceInfo("second", 5, {0, 0, 1, 1});
    // The line is busy with "third", so later messages wait here, oldest first, and are taken from
    // the back. The empty one never got in.
    EXPECT_EQ(ui.raceInfos, (std::vector<std::string>{"first", "second"}));
    std::vector<std::string> shown{"third"};
    for (int i = 0; i < 600; ++i) {
        RunFrames(1);
        // Notes only a change to a new, non-empty text, so blank gaps and repeated frames add
        // nothing. `shown` starts with "third", which keeps back() valid from the first frame.
        if (!line->GetText().empty() && line->GetText() != shown.back()) {
            shown.push_back(line->GetText());
            // "first" was sent in green and "second" in blue, but the queue holds plain strings,
            // so a message that had to wait comes up in white.
            EXPECT_EQ(line->GetColor(), eng::Color::White());
        }
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"third", "second", "first"}));
    EXPECT_TRUE(line->GetText().empty());
}

TEST_F(RaceUiTest, ANewDriftMessageReplacesTheOlderOne) {
    MakeRace();
    RaceUI& ui = MakeHud([this](RaceUI& hud) {
        hud.driftUI.driftStatus = &eng::Entity::Create("Drift").AddComponent<eng::Text>();
    });
    RunFrames(1);
    ui.ShowDriftRaceInfo("Nice!", eng::Color::White());
    RunSeconds(1.5f);
    ui.ShowDriftRaceInfo("Great!", eng::Color::White());
    RunSeconds(1);
    // This is 2.5 s after the first message and 1 s after the second. The first one's time has run
    // out by now, and its end must not clear the newer text, which goes only when its own time is
    // up.
    EXPECT_EQ(ui.driftUI.driftStatus->GetText(), "Great!") << "the older one's end leaves it";
    RunSeconds(1.1f);
    EXPECT_EQ(ui.driftUI.driftStatus->GetText(), "");
}

TEST_F(RaceUiTest, ExitGoesToTheMainMenuAndAnUnknownSceneIsRefused) {
    MakeRace();
    RaceUI& ui = MakeHud();
    EXPECT_EQ(ui.menuScene, "MainMenu25");
    const std::string before = eng::SceneManager::ActiveSceneName();
    // The fade is a routine that tries to load the scene once it is done, so frames must run
    // before the refusal can appear in the log.
    ui.StartRoutine(ui.ScreenFadeIn(1, "Menu"));
    RunFrames(90);
    EXPECT_TRUE(LogContains(eng::LogLevel::Error, "There is no scene named 'Menu'"));
    EXPECT_EQ(eng::SceneManager::ActiveSceneName(), before);
    // A refused load must leave the current scene running, with its HUD alive.
    EXPECT_TRUE(RaceUI::instance);
}

TEST_F(RaceUiTest, SpeedTextsInMphAndTheNeedleAtRest) {
    MakeRace();
    RaceUI& ui = MakeHud([this](RaceUI& hud) {
        hud.vehicleUI.currentSpeed = &eng::Entity::Create("Speed").AddComponent<eng::Text>();
        hud.vehicleUI.needle = &eng::Entity::Create("Needle").AddComponent<eng::RectTransform>();
    });
    // Nothing here hands this text to the HUD, which has to find it by the entity's name; it must
    // therefore exist before the frame below.
    eng::Entity::Create("3DSpeedText").AddComponent<eng::TextMesh>();
    Statistics& car = MakeCar("Me", "Player");
    auto& controller = car.GetEntity().AddComponent<Dravo::VehicleController>();
    RunFrames(1);
    // The speed is set after the frame and the display updated directly, so no physics step can
    // change the value in between.
    controller.m_speed = 0;
    ui.UpdateVehicleDisplay();
    EXPECT_EQ(ui.vehicleUI.currentSpeed->GetText(), "0 MPH");
    // NeedleAngle(0) is -20, while the transform reads 20: the angle is applied with its sign
    // reversed.
    EXPECT_NEAR(ui.vehicleUI.needle->GetTransform().LocalEulerAngles().z, 20, 1e-3f);
    controller.m_speed = 26.8224f;  // 60 mph; the 3-D text's 2.23 gives 59.81
    ui.UpdateVehicleDisplay();
    EXPECT_EQ(ui.vehicleUI.currentSpeed->GetText(), "60 MPH");
    // 59.81 reads as 60 because the text is rounded; cut off, it would say "59 MPH".
    EXPECT_EQ(ui.vehicleUI.speedText3D->Text(), "60 MPH");

    // A speed broken physics gave: no number reads as standing still, a huge one at the limit.
    for (const auto& [speed, text] : {std::pair{std::numeric_limits<float>::quiet_NaN(), "0 MPH"},
                                      std::pair{std::numeric_limits<float>::infinity(), "0 MPH"},
                                      std::pair{1e30f, "9999 MPH"}}) {
        SCOPED_TRACE(speed);
        controller.m_speed = speed;
        ui.UpdateVehicleDisplay();
        EXPECT_EQ(ui.vehicleUI.currentSpeed->GetText(), text);
        // The angle goes on to the needle's transform, so it must stay finite even when the speed
        // is not.
        EXPECT_TRUE(std::isfinite(ui.vehicleUI.needleRotation));
    }
}

TEST_F(RaceUiTest, SpeedometerNeedleAndSpeedText) {
    RaceUI& ui = MakeHud();
    EXPECT_FLOAT_EQ(ui.NeedleAngle(0), -20);
    // Worked through: 26.8224 * 2.23 is 59.81, divided by 220 and times 0.85 gives 0.2311 of the
    // 240 degree sweep, or 55.46, so the needle stands at about 35.46.
    EXPECT_NEAR(ui.NeedleAngle(26.8224f), -20 + 240 * (26.8224f * 2.23f / 220 * 0.85f), 1e-3f);
    // At 500 the share would be about 4.3; it is held at 1, which ends the sweep at -20 + 240 =
    // 220.
    EXPECT_FLOAT_EQ(ui.NeedleAngle(500), 220);
}

}  // namespace
}  // namespace Vrek
