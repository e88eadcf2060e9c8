/*
 * Follows a race from its end to the next scene: the results table, the post-race panel with its
 * timed calculation, and the ways out by restart, exit, continue and the prompts. SetUp registers
 * the scenes and loads "TestTrack", whose builder makes the HUD, the race and the cars, so a
 * reload rebuilds the lot. Tests call what the buttons would call, step fixed 1/64 s frames, then
 * look at the active scene and at which championship carriers are left. Carriers outlive a scene
 * load, unlike the race and the HUD, which is why helpers look those two up afresh.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/core/entity.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "game/championships/quick_race_manager.h"
#include "game/championships/teams_championship_manager.h"
#include "game/common/car_control.h"
#include "game/race/post_race_ui.h"
#include "game/race/qel_prompt_panel.h"
#include "game/shell/qel_scene_controller.h"
#include "race_fakes.h"
#include "race_fixture.h"

namespace Vrek {
namespace {

using testing::FakePlayerInput;

// A race scene of its own ("TestTrack", so it can be reloaded) with a HUD holding an eight-row
// results table and eight cars standing along the first straight in rank order; the menu and
// the championship hub exist as empty scenes.
class ResultsTest : public testing::RaceTest {
protected:
    // 1/64 is exact in binary, so frame times add up without rounding and counts turn into seconds
    // exactly: 64 frames are 1 s, 128 are 2 s.
    static constexpr float kStep = 1.0f / 64.0f;
    static constexpr int kCars = 8;

    void SetUp() override {
        RaceTest::SetUp();
        eng::SceneManager::Register("MainMenu25", -1, [](eng::Scene&) {});
        eng::SceneManager::Register("ChampionshipScreen25", -1, [](eng::Scene&) {});
        // BuildRace is registered as the scene's builder instead of being called directly, so that
        // a restart goes through it again. The registration has to come before the load.
        eng::SceneManager::Register("TestTrack", -1, [this](eng::Scene&) { BuildRace(); });
        Load("TestTrack");
        RunFrames(2, kStep);
    }

    void BuildRace() {
        MakeHud([](RaceUI& ui) {
            // Without the fade an exit takes effect within two frames; the tests that need the
            // fade switch it on themselves.
            ui.fadeOnExit = false;
            eng::Entity& table = *ui.raceCompletePanel;
            for (int i = 0; i < kCars; ++i) {
                RaceUI::RacerInfoUI row;
                for (auto* cell : {&row.position, &row.name, &row.vehicleName, &row.bestLapTime,
                                   &row.totalTime, &row.points, &row.team, &row.progress})
                    *cell = Text(table, "Cell");
                ui.raceResults.push_back(row);
            }
        });
        MakeRace([](RaceManager& race) { race.totalLaps = 3; });
        for (int i = 0; i < kCars; ++i) {
            const bool player = i == 2;
            // Car i stands at z = 150 - 10 * i, from 150 for the first to 80 for the last, so the
            // order of creation is also the order on the track. The player, at index 2, is
            // therefore third, and its row is the one reading "You".
            Statistics& car = MakeCar(player ? "Player" : "Car " + std::to_string(i),
                                      player ? "Player" : "Opponent",
                                      {0, 0, 150.0f - 10.0f * static_cast<float>(i)});
            car.racerDetails.vehicleName = "No " + std::to_string(i + 1);
            // The codes alternate between one that TeamName knows and one that it does not, so the
            // team column covers both.
            car.racerDetails.trackCode = i % 2 == 0 ? "DV" : "Q";
            if (player) car.GetEntity().AddComponent<FakePlayerInput>();
        }
    }

    // A failed ASSERT only returns from this helper; the calling test runs on with the failure
    // recorded.
    static void Load(const std::string& scene) { ASSERT_TRUE(eng::SceneManager::LoadScene(scene)); }
    // Looked up on each call: a reload replaces the race, and a kept reference would point at the
    // old one.
    static RaceManager& Race() { return *RaceManager::instance; }
    static RaceUI& Hud() { return *RaceUI::instance; }
    // Follows racerRanks, so an index is the rank less one at the moment of the call; later rank
    // changes do not reorder the returned vector.
    static std::vector<Statistics*> Cars() {
        std::vector<Statistics*> cars;
        for (const auto& ranker : RankManager::instance->racerRanks)
            cars.push_back(ranker.racer->GetComponent<Statistics>());
        return cars;
    }
    static std::vector<std::string> Column(RaceUI::TextRef RaceUI::RacerInfoUI::*cell) {
        std::vector<std::string> texts;
        for (const RaceUI::RacerInfoUI& row : Hud().raceResults)
            texts.push_back((row.*cell)->GetText());
        return texts;
    }
    void Step(int frames) { RunFrames(frames, kStep); }
    // Runs until the race is under way and ranked, then ends it for the player.
    void CompleteRace() {
        // Waits for the start for at most 1000 frames, about 15.6 s; the 64 frames after it give
        // the ranking 1 s of racing.
        ASSERT_TRUE(RunUntil([] { return RaceManager::instance->raceStarted; }, 1000, kStep));
        Step(64);
        // The state is switched by hand without the cars driving their laps, so tests set the
        // finish fields themselves.
        Race().SwitchRaceState(RaceState::Complete);
    }
    static void TeamsChampionship() {
        auto& data = eng::Assets::CreateData<TeamsChampionshipData>("Champs/Test", "Test");
        data.championshipPoints = {20, 15, 12, 10, 8, 6, 4, 2};
        eng::Entity& carrier = eng::Entity::Create(TeamsChampionshipManager::kCarrierName);
        carrier.AddComponent<TeamsChampionshipManager>().teamschampionshipData = &data;
    }
    static QuickRaceManager& QuickRace() {
        auto& home = eng::Assets::CreateData<TeamsDrivers>("Teams/Home");
        auto& away = eng::Assets::CreateData<TeamsDrivers>("Teams/Away");
        return CreateQuickRace(home, away);
    }
};

TEST_F(ResultsTest, TableShowsEveryCarByRankThenByFinishingPlace) {
    CompleteRace();
    std::vector<Statistics*> cars = Cars();
    cars[0]->finishedRace = true;
    cars[0]->totalRaceTime = "01:23:45";
    cars[0]->bestLapTime = "00:27:10";
    // This car is both finished and knocked out, and the knockout has to win: "DNF" in both
    // columns, or "Knocked Out" once the race type is LapKnockout.
    cars[3]->finishedRace = true;
    cars[3]->knockedOut = true;
    Step(1);
    EXPECT_EQ(Column(&RaceUI::RacerInfoUI::position),
              (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8"}));
    EXPECT_EQ(Hud().raceResults[0].name->GetText(), "Car 0");
    EXPECT_EQ(Hud().raceResults[2].name->GetText(), "You");
    EXPECT_EQ(Column(&RaceUI::RacerInfoUI::totalTime),
              (std::vector<std::string>{"01:23:45", "Running...", "Running...", "DNF", "Running...",
                                        "Running...", "Running...", "Running..."}));
    EXPECT_EQ(Column(&RaceUI::RacerInfoUI::progress),
              (std::vector<std::string>{"Finished", "Racing...", "Racing...", "DNF", "Racing...",
                                        "Racing...", "Racing...", "Racing..."}));
    EXPECT_EQ(Hud().raceResults[0].bestLapTime->GetText(), "00:27:10");
    EXPECT_EQ(Hud().raceResults[1].bestLapTime->GetText(), "--:--:--");
    EXPECT_EQ(Hud().raceResults[4].vehicleName->GetText(), "No 5");
    EXPECT_EQ(
        Column(&RaceUI::RacerInfoUI::team),
        (std::vector<std::string>{"Dev Team", "", "Dev Team", "", "Dev Team", "", "Dev Team", ""}))
        << "an unknown code leaves the cell as it was";
    EXPECT_EQ(Hud().raceResults[0].points->GetText(), "") << "never written here";

    Race()._raceType = RaceType::LapKnockout;
    Step(1);
    EXPECT_EQ(Hud().raceResults[3].totalTime->GetText(), "Knocked Out");
    EXPECT_EQ(Hud().raceResults[3].progress->GetText(), "Knocked Out");
    Race()._raceType = RaceType::SpeedTrap;
    RankManager::instance->racerRanks[0].speedRecord = 123.5f;
    cars[0]->speedRecord = 123.5f;
    Step(1);
    EXPECT_EQ(Hud().raceResults[0].name->GetText(), "Car 0 [123.5 mph]");

    // Once the finish is worked out, the rows follow the finishing places.
    Race()._raceType = RaceType::Runoff;
    // SimulateRaceFinish gets just the eight live cars: the list is emptied first, so that no
    // entry made during set-up adds a ninth driver to the results.
    Race().allDrivers.clear();
    for (Statistics* car : cars)
        Race().allDrivers.emplace_back(&car->GetEntity());
    Hud().SimulateRaceFinish();
    Step(1);
    EXPECT_EQ(Column(&RaceUI::RacerInfoUI::position),
              (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8"}));
    // finishedRank starts at 1 and the rows at 0: a car that finished 3rd must be in
    // raceResults[2]. The simulated order need not match the ranking, so each car is looked up by
    // its own place.
    for (size_t i = 0; i < cars.size(); ++i)
        EXPECT_EQ(Hud().raceResults[cars[i]->finishedRank - 1].name->GetText(),
                  cars[i]->racerDetails.racerName);
    EXPECT_EQ(Hud().driversResultsClone.size(), 8u);
}

TEST_F(ResultsTest, TeamNamesByCode) {
    EXPECT_EQ(RaceUI::TeamName("DV"), "Dev Team");
    EXPECT_EQ(RaceUI::TeamName("RT"), "Rumble & Tumble");
    EXPECT_EQ(RaceUI::TeamName("HI"), "Hippies");
    EXPECT_EQ(RaceUI::TeamName("A"), "All Stars");
    EXPECT_EQ(RaceUI::TeamName("Q"), "");
    EXPECT_EQ(RaceUI::TeamName("dv"), "") << "codes match exactly";
}

TEST_F(ResultsTest, PostRacePanelCalculatesOnceAndShowsTheResultsFiveSecondsLater) {
    CompleteRace();
    eng::Entity& panel = eng::Entity::Create("PostRace");
    PostRaceUI& post = panel.AddComponent<PostRaceUI>();
    for (auto* p :
         {&post.watchRacePanel, &post.calculateResultsButtons, &post.calculatingResultsPanel,
          &post.raceResultsPanel, &post.raceResultsButtons})
        *p = &eng::Entity::Create("Panel", panel.GetTransform());
    // Reads results, results buttons, watch, calculate buttons, calculating. This is not the order
    // of the assignment above, so read the expected vectors against this list.
    const auto panels = [&] {
        std::vector<bool> on;
        for (const auto* p :
             {&post.raceResultsPanel, &post.raceResultsButtons, &post.watchRacePanel,
              &post.calculateResultsButtons, &post.calculatingResultsPanel})
            on.push_back((*p)->ActiveSelf());
        return on;
    };
    Step(1);
    EXPECT_EQ(post.state, PostRaceUI::State::PromptPanel);
    EXPECT_EQ(panels(), (std::vector<bool>{1, 0, 0, 1, 0}));
    post.WatchRace();
    EXPECT_TRUE(Race().watchingRace);
    EXPECT_EQ(panels(), (std::vector<bool>{0, 0, 1, 0, 0}));
    post.CalculateRaceResults();
    post.CalculateRaceResults();
    EXPECT_EQ(post.state, PostRaceUI::State::CalculatingResults);
    EXPECT_EQ(panels(), (std::vector<bool>{0, 0, 0, 0, 1}));
    // Counted from the press, 127 frames are 1.98 s, just short of the calculation at 2 s, and 129
    // are 2.02 s. With 190 more, 319 frames are 4.98 s, just short of the results at 5 s, and 321
    // are 5.02 s. This pins both moments to within two frames.
    Step(127);
    EXPECT_FALSE(Race().resultsSimulated);
    Step(2);
    EXPECT_TRUE(Race().resultsSimulated) << "2 s after the press";
    Step(190);
    EXPECT_EQ(post.state, PostRaceUI::State::CalculatingResults);
    Step(2);
    EXPECT_EQ(post.state, PostRaceUI::State::FinishedResults) << "5 s after the first press";
    EXPECT_EQ(panels(), (std::vector<bool>{1, 1, 0, 0, 0}));
    EXPECT_EQ(LogContains("SHOWTEAMSCHAMPSPOINTSFORRACECALLED"), true);
}

TEST_F(ResultsTest, RestartReloadsTheRaceUnlessATeamsChampionshipRuns) {
    TeamsChampionship();
    // By identity, not address: the reloaded race's manager may be built where the old one was.
    const uint64_t first = Race().InstanceId();
    // In a teams championship the button only opens a prompt; no load is issued, so the same race
    // is still there two frames later.
    Hud().Restart();
    EXPECT_TRUE(Hud().noRestartsPromptPanel->ActiveSelf());
    Step(2);
    EXPECT_EQ(Race().InstanceId(), first) << "the scene stays";
    Hud().CloseNoRestartsPanel();
    EXPECT_FALSE(Hud().noRestartsPromptPanel->ActiveSelf());

    eng::Destroy(TeamsChampionshipManager::Current()->GetEntity());
    QuickRace();
    Step(1);
    Race().PauseRace();
    Hud().Restart();
    // The pause stopped time, and the time scale does not belong to the scene, so the restart must
    // set it back or the new race would start frozen.
    EXPECT_EQ(eng::Time::TimeScale(), 1);
    Step(2);
    // Asserted and not just expected, because the next line dereferences it.
    ASSERT_NE(RaceManager::instance.Get(), nullptr);
    EXPECT_NE(RaceManager::instance->InstanceId(), first);
    EXPECT_EQ(eng::SceneManager::ActiveSceneName(), "TestTrack");
    EXPECT_NE(QuickRaceManager::Current(), nullptr) << "a restart keeps the carriers";
}

TEST_F(ResultsTest, ExitLeavesForTheMenuWithAndWithoutTheFade) {
    for (const bool fade : {false, true}) {
        SCOPED_TRACE(fade);
        // The pass before ended in the menu, where there is no race or HUD, so each pass loads the
        // track again.
        Load("TestTrack");
        Step(2);
        Hud().fadeOnExit = fade;
        Hud().screenFade = &Panel(Hud().GetEntity(), "Fade").AddComponent<eng::Image>();
        TeamsChampionship();
        QuickRace();
        Step(1);
        Hud().Exit();
        Hud().Restart();  // a second press once the exit is issued does nothing
        Hud().ChampionshipContinue();
        // With the fade, 70 frames are 1.09 s, enough for the 1 s fade and the load after it.
        Step(fade ? 70 : 2);
        EXPECT_EQ(eng::SceneManager::ActiveSceneName(), "MainMenu25");
        EXPECT_EQ(TeamsChampionshipManager::Current(), nullptr);
        EXPECT_NE(QuickRaceManager::Current(), nullptr) << "left for the next quick race";
        // The carrier would survive the next Load, so it is removed before the second pass creates
        // its own.
        eng::Destroy(QuickRaceManager::Current()->GetEntity());
    }
}

TEST_F(ResultsTest, ExitFromThePauseMenuNeedsNoResumeCountdown) {
    CompleteRace();
    Race().SwitchRaceState(RaceState::Racing);
    Race().PauseRace();
    Hud().fadeOnExit = true;
    Hud().screenFade = &Panel(Hud().GetEntity(), "Fade").AddComponent<eng::Image>();
    Hud().Exit();
    // Time runs again although the state stays Paused: leaving must not wait for the UnPausing
    // countdown, and the fade needs running time to end.
    EXPECT_EQ(eng::Time::TimeScale(), 1);
    EXPECT_EQ(Race()._raceState, RaceState::Paused);
    Step(70);
    EXPECT_EQ(eng::SceneManager::ActiveSceneName(), "MainMenu25") << "a 1 s fade at full speed";
}

TEST_F(ResultsTest, ContinueGoesToTheMenuOrTheHub) {
    // A quick race: the context goes, the menu comes.
    QuickRace();
    Step(1);
    Hud().ChampionshipContinue();
    // Tested before any frame runs, so Current() has to stop returning the manager as soon as the
    // button is handled.
    EXPECT_EQ(QuickRaceManager::Current(), nullptr);
    Step(2);
    EXPECT_EQ(eng::SceneManager::ActiveSceneName(), "MainMenu25");

    // A teams championship race without a loader stays, and keeps its context.
    Load("TestTrack");
    Step(2);
    TeamsChampionship();
    QuickRace();
    Step(1);
    // Both contexts exist, but there is no QelSceneController to load the hub with. The refusal
    // has to come before anything is spent: no round is counted and the quick race is kept, so the
    // button can be pressed again once a loader exists.
    Hud().ChampionshipContinue();
    EXPECT_TRUE(
        LogContains(eng::LogLevel::Warning, "Cannont load the scene beacuse a SceneLoader"));
    EXPECT_NE(QuickRaceManager::Current(), nullptr);
    EXPECT_EQ(TeamsChampionshipManager::Current()->roundsComplete, 0);

    // With the loader: one round more, and on to the hub.
    eng::Entity::Create("Loader").AddComponent<QelSceneController>();
    // Three presses, one round: after the first the way out is already under way, and the other
    // two are ignored.
    Hud().ChampionshipContinue();
    Hud().ChampionshipContinue();
    Hud().Exit();
    EXPECT_EQ(TeamsChampionshipManager::Current()->roundsComplete, 1);
    EXPECT_EQ(QuickRaceManager::Current(), nullptr);
    // The loader works over several frames, so the test waits for it, for at most 200 frames or
    // 3.1 s.
    ASSERT_TRUE(RunUntil([] { return !QelSceneController::Current()->IsLoading(); }, 200, kStep));
    EXPECT_EQ(eng::SceneManager::ActiveSceneName(), "ChampionshipScreen25");
    EXPECT_NE(TeamsChampionshipManager::Current(), nullptr);
}

TEST_F(ResultsTest, WatchReplayAsksTheRecorder) {
    // The recorder sits on the race manager's entity, and the HUD has to find it there.
    testing::FakeRecorder& recorder = Race().GetEntity().AddComponent<testing::FakeRecorder>();
    Hud().WatchReplay();
    EXPECT_TRUE(recorder.viewed);
    EXPECT_TRUE(LogContains("REPLAY BUTTON PRESSED!"));
}

class PromptTest : public ResultsTest {
protected:
    // Builds the prompts in the loaded scene and not in BuildRace, so a reload would not bring
    // them back. Both panels are hidden by hand, so that a test can tell a Show call from the
    // initial state.
    QelPromptPanel& Prompts() {
        eng::Entity& holder = eng::Entity::Create("Prompts");
        QelPromptPanel& prompts = holder.AddComponent<QelPromptPanel>();
        prompts.promptPanel = &eng::Entity::Create("Prompt", holder.GetTransform());
        prompts.retirePromptPanel = &eng::Entity::Create("Retire", holder.GetTransform());
        prompts.promptText = Text(holder, "PromptText");
        prompts.retirePromptText = Text(holder, "RetireText");
        prompts.promptPanel->SetActive(false);
        prompts.retirePromptPanel->SetActive(false);
        return prompts;
    }
};

TEST_F(PromptTest, ExitPromptLeavesThroughTheLoader) {
    QelPromptPanel& prompts = Prompts();
    prompts.ShowPromptPanel();
    EXPECT_TRUE(prompts.promptPanel->ActiveSelf());
    EXPECT_EQ(prompts.promptText->GetText(), "Are you sure you want to Exit from the race?");
    prompts.ClosePromptPanel();
    EXPECT_FALSE(prompts.promptPanel->ActiveSelf());
    EXPECT_TRUE(LogContains("poop"));

    eng::Entity::Create("Loader").AddComponent<QelSceneController>();
    TeamsChampionship();
    QuickRace();
    Step(1);
    prompts.ShowPromptPanel();
    prompts.AcceptPrompt();
    EXPECT_FALSE(prompts.promptPanel->ActiveSelf());
    EXPECT_EQ(TeamsChampionshipManager::Current(), nullptr);
    ASSERT_TRUE(RunUntil([] { return !QelSceneController::Current()->IsLoading(); }, 200, kStep));
    EXPECT_EQ(eng::SceneManager::ActiveSceneName(), "MainMenu25");
}

TEST_F(PromptTest, ExitPromptWithoutALoaderLeavesThroughTheHud) {
    QelPromptPanel& prompts = Prompts();
    prompts.ShowPromptPanel();
    // With no loader in the scene, accepting has to fall back on the HUD's own exit.
    prompts.AcceptPrompt();
    Step(2);
    EXPECT_EQ(eng::SceneManager::ActiveSceneName(), "MainMenu25");
}

TEST_F(PromptTest, RetirePromptRetiresOnlyWhenAccepted) {
    ASSERT_TRUE(RunUntil([] { return RaceManager::instance->raceStarted; }, 1000, kStep));
    QelPromptPanel& prompts = Prompts();
    Statistics& player = *eng::Entity::FindWithTag("Player")->GetComponent<Statistics>();
    prompts.ShowRetirePromptPanel();
    EXPECT_EQ(prompts.retirePromptText->GetText(),
              "Are you sure you want to Retire from the race?");
    prompts.DeclineRetirePrompt();
    EXPECT_FALSE(prompts.retirePromptPanel->ActiveSelf());
    EXPECT_FALSE(player.retired) << "declining only hides the prompt";

    Race().PauseRace();
    prompts.ShowRetirePromptPanel();
    prompts.AcceptRetirePrompt();
    EXPECT_FALSE(prompts.retirePromptPanel->ActiveSelf());
    EXPECT_TRUE(player.retired);
    EXPECT_TRUE(Hud().playerRetired);
    EXPECT_EQ(eng::Time::TimeScale(), 1);
    EXPECT_FALSE(Hud().controlUIPanel->ActiveSelf()) << "the driving controls stay hidden";
    // Accepting marks the player as retired; the car is then given up by its own stranded check,
    // which needs a frame to run, and with that the race is complete.
    Step(2);
    EXPECT_TRUE(player.knockedOut) << "the stranded check gives the retired car up";
    EXPECT_TRUE(Race().raceCompleted);
}

TEST_F(PromptTest, APromptClosesWhenThePauseKeyResumesTheRaceUnderIt) {
    ASSERT_TRUE(RunUntil([] { return RaceManager::instance->raceStarted; }, 1000, kStep));
    bool pauseKey = false;
    // std::exchange hands out a press once and clears it, so setting pauseKey gives a single press
    // however often the source is asked.
    PauseKey::SetSource([&pauseKey] { return std::exchange(pauseKey, false); });
    QelPromptPanel& prompts = Prompts();
    const Statistics& player = *eng::Entity::FindWithTag("Player")->GetComponent<Statistics>();
    for (const bool retire : {false, true}) {
        // In the second pass the race was just seen in UnPausing, so this press also covers
        // pausing again during the resume countdown.
        pauseKey = true;
        Step(1);
        ASSERT_EQ(Race()._raceState, RaceState::Paused);
        retire ? prompts.ShowRetirePromptPanel() : prompts.ShowPromptPanel();
        Step(3);
        const eng::Entity& shown = retire ? *prompts.retirePromptPanel : *prompts.promptPanel;
        EXPECT_TRUE(shown.ActiveSelf()) << "the question waits while the race is paused";
        // The prompt is still open here: the pause key and not an answer resumes the race, so the
        // prompt has to close on the change of state.
        pauseKey = true;
        Step(1);
        EXPECT_EQ(Race()._raceState, RaceState::UnPausing);
        EXPECT_FALSE(shown.ActiveSelf())
            << "no question over the running race (retire " << retire << ")";
        EXPECT_FALSE(player.retired) << "closing is not an answer";
    }
}

}  // namespace
}  // namespace Vrek
