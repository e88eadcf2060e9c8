/*
 * Plays a team championship in three ways: a group race through the widgets, a won final with its
 * prize and ceremony, and scripted results that reach five different endings. What links the steps
 * is the manager on its carrier entity, which holds the points of the player's race, and the save
 * data, which survives a restart. The scripted parts keep one order: set the two scores, raise
 * `roundsComplete`, simulate the round, work out the points, then call `NextRound`, after which
 * the save must match the manager.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "content/race/team_assets.h"
#include "content/scenes/game_scenes.h"
#include "engine/assets/assets.h"
#include "engine/core/entity.h"
#include "engine/core/scene.h"
#include "engine/platform/local_game_services.h"
#include "engine/storage/player_prefs.h"
#include "engine/storage/save_data.h"
#include "engine/testing/engine_test.h"
#include "engine/testing/ui_driver.h"
#include "game/championships/championship_keys.h"
#include "game/championships/quick_race_manager.h"
#include "game/championships/teams_championship_manager.h"
#include "game/championships/teams_championships_ui.h"
#include "game/championships/winners_circle.h"
#include "game/menus/main_menu.h"
#include "game/race/race_manager.h"
#include "game/race/statistics.h"
#include "game/shell/player_info.h"
#include "game/shell/qel_scene_controller.h"

namespace content {
namespace {

using eng::testing::Click;
using Vrek::TeamsChampionshipManager;
using Vrek::TeamsChampionshipsUI;
using Vrek::TeamsChampionshipTeams;
using Seed = Vrek::KnockoutBracket::Seed;
namespace KnockoutBracket = Vrek::KnockoutBracket;
namespace Key = Vrek::ChampionshipKeys;

// Waits are counted in frames, so a limit of 15 seconds is 15 * 60 = 900 frames.
constexpr int kSecond = 60;
constexpr const char* kHub = "ChampionshipScreen25";
// The player's team and car: the tenth superstock team, its third car.
constexpr int kTeam = 9;
constexpr int kCar = 2;

// The hub's steps on the manager without its screens, every race of the player's won, up to the
// start of round `target`, each round saved.
void PlayTo(TeamsChampionshipManager& manager, int target) {
    // Does nothing when the manager is already at `target`. A failed `NextRound` returns from this
    // helper and so ends the loop, but the calling test carries on and has to check the outcome
    // itself.
    while (manager.roundIndex < target) {
        // Read before `NextRound`, which turns the knockout on after the third group round; the
        // scores and the points branch below must both go by the stage being played.
        const bool knockout = manager.knockOutStages;
        manager.playersTeamPointsForRound = knockout ? 60 : 500;
        manager.opponentTeamPointsForRound = knockout ? 30 : 0;
        manager.roundsComplete += 1;
        // Indices 0 to 2 are the group rounds and 3 to 5 the knockout rounds, with the last of
        // them handled by the default case.
        switch (manager.roundIndex) {
            case 0:
                manager.SimulateRound1();
                break;
            case 1:
                manager.SimulateRound2();
                break;
            case 2:
                manager.SimulateRound3();
                break;
            case 3:
                manager.TournamentRound1Simulation();
                break;
            case 4:
                manager.TournamentRound2Simulation();
                break;
            default:
                manager.TournamentRound3Simulation();
                break;
        }
        // A knockout round has no totals step. In a group round the total comes after the player's
        // race points have been added, so that it can include them.
        if (knockout) {
            manager.TournamentRoundPoints();
            manager.AddPlayersTeamsRacePoints();
        } else {
            manager.CalculateRoundPoints();
            manager.AddPlayersTeamsRacePoints();
            manager.CalculateTotalPoints();
            // Runs once, after the last group round's totals and before `NextRound`, so the groups
            // are saved in the order the knockout uses.
            if (manager.roundIndex == 2) manager.ReOrderGroupsForTournament();
        }
        ASSERT_TRUE(manager.NextRound());
    }
}

// The standing of a team as the test compares it across a restart.
struct Standing {
    // Holds the name and plain numbers instead of pointers, so a list taken before a restart can
    // still be compared once the manager it came from is gone.
    std::string team;
    int r1, r2, r3, total;
    std::vector<int> places;
    bool operator==(const Standing&) const = default;
};

// Puts the groups one after another without sorting, so comparing two lists also compares the
// order of the teams within their groups.
std::vector<Standing> Standings(const TeamsChampionshipManager& manager) {
    std::vector<Standing> out;
    for (const auto* group : manager.Groups()) {
        for (const auto& team : *group) {
            // The list of places starts empty here and is filled from the racers below.
            Standing s{team->team->Name(),  team->teamsPointsR1,    team->teamsPointsR2,
                       team->teamsPointsR3, team->totalTeamsPoints, {}};
            for (const auto& racer : team->teamsRacers)
                s.places.push_back(racer.finishPos);
            out.push_back(std::move(s));
        }
    }
    return out;
}

// The game as the executable starts it, played through the menu's, the hub's and the ceremony's
// widgets.
class TeamsChampionshipFlowTest : public eng::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        StartTheGame();
    }

    static void StartTheGame() {
        PlayerInfo::ResetState();
        RegisterGameScenes();
        eng::GameServices::Install(std::make_unique<eng::LocalGameServices>());
    }

    // Closed, and started again on the same data folder.
    void Restart() {
        // Passing the same data folder keeps the saves and preferences while the running engine is
        // reset. Pointers to managers or screens from before the call must be fetched again
        // afterwards.
        eng::testing::ResetEngineForTest(DataDir());
        StartTheGame();
    }

    bool InScene(std::string name, int seconds) {
        return RunUntil([&name] { return eng::SceneManager::ActiveSceneName() == name; },
                        seconds * kSecond);
    }

    bool Boot() {
        eng::SceneManager::LoadScene(0);
        if (!InScene("MainMenu25", 20)) return false;
        RunFrames(2);
        return true;
    }

    static Vrek::MainMenu& Menu() { return *Vrek::MainMenu::instance; }
    // Finds the hub anew at each call because the scene is loaded again after a race. It
    // dereferences what it finds, so the hub scene has to be active.
    static TeamsChampionshipsUI& Hub() {
        return *eng::Entity::Find("ChampionshipScreen")->GetComponent<TeamsChampionshipsUI>();
    }

    // Waits for a widget to be shown, then clicks it and lets a frame pass.
    bool ClickWhenShown(const std::string& path, int seconds = 15) {
        if (!RunUntil([&] { return eng::testing::IsShown(path); }, seconds * kSecond)) return false;
        // The click's result is kept while a frame runs, so the caller gets it back after the
        // widget has had a chance to react.
        const bool clicked = Click(path);
        RunFrames(1);
        return clicked;
    }

    // In the hub, once its set-up and opening fade are over.
    bool InTheHub() {
        // The scene check comes first because `Hub()` needs the screen to exist, and the frame
        // after it lets the screen begin its set-up before `Busy` is asked.
        if (!InScene(kHub, 15)) return false;
        RunFrames(1);
        return RunUntil([] { return !Hub().Busy(); }, 10 * kSecond);
    }

    // The menu's continue of the saved championship, from the main screen.
    bool ContinueFromTheMenu() {
        // The steps stop at the first one that fails, so the hub is not waited for if a button
        // never appeared.
        return ClickWhenShown("MenuCanvas/MainPanel/Buttons/Championship") &&
               ClickWhenShown("MenuCanvas/ContinueChampionshipPanel/Card/Continue") && InTheHub();
    }

    // The player's race, one lap with the AI in the player's seat, from the grid to Continue.
    void DriveTheRace() {
        // Has to be called with the race scene active and the AI car already in place. An
        // assertion that fails in here leaves this method only; the calling test goes on.
        Vrek::RaceManager& race = *Vrek::RaceManager::instance;
        const std::string car = eng::PlayerPrefs::GetString("PlayerVehicle");
        // The AI template has the same name as the chosen car, which is why the stored vehicle
        // name finds it.
        eng::Entity* player = eng::Entity::Find(car);
        ASSERT_NE(player, nullptr) << "the chosen car is in the race";
        // Marks the AI-driven car as the player's before the race is started.
        player->SetTag(Vrek::kPlayerTag);
        ASSERT_TRUE(Click("RaceHUD/GridPanel/StartRace"));
        ASSERT_TRUE(RunUntil([&] { return race.raceStarted; }, 15 * kSecond));
        ASSERT_TRUE(RunUntil([&] { return race.raceCompleted; }, 150 * kSecond));
        const std::string results = "RaceHUD/RaceCompletePanel/RaceResults/";
        ASSERT_TRUE(ClickWhenShown(results + "CalculateResultsButtons/CalculateResults"));
        // Continue is pressed only after the results have been simulated, since the test reads the
        // round's points as soon as this method returns.
        ASSERT_TRUE(RunUntil([&] { return race.resultsSimulated; }, 10 * kSecond));
        ASSERT_TRUE(ClickWhenShown(results + "RaceResultsButtons/Continue"));
    }

    // The AI takes the player's seat, for one lap.
    static int AiInThePlayersSeat() {
        // Returns the subscription's id, which the caller needs to remove it again. It must be in
        // place before the race scene loads, because the car's template and the lap count are
        // replaced in the loaded callback. Scenes without a race manager or a player car are left
        // alone.
        return eng::SceneManager::SubscribeSceneLoaded([](eng::Scene&) {
            Vrek::RaceManager* race = Vrek::RaceManager::instance.Get();
            if (race == nullptr || !race->playerCar) return;
            race->playerCar = eng::Assets::LoadTemplate("AIVehicles/" + race->playerCar->Name());
            race->totalLaps = 1;
        });
    }

    static void ExpectNoErrors() {
        // An error in the log becomes a failure with its own text, and the loop continues, so
        // several errors are reported together.
        for (const auto& entry : eng::Log::Captured())
            EXPECT_NE(entry.level, eng::LogLevel::Error) << entry.text;
    }
};

// From build index 0 through the widgets: superstock, the tenth team, its third car, championship
// 0; the coin; group race 1 with the AI in the player's seat, to Continue; the results and Next.
// The game closed and started again on the same data folder; Continue brings the round back as
// it was saved, with round 2's pairings and nothing simulated.
TEST_F(TeamsChampionshipFlowTest, AGroupRaceFromTheMenuSavedAndContinuedAfterARestart) {
    ASSERT_TRUE(Boot());
    ASSERT_TRUE(ClickWhenShown("MenuCanvas/MainPanel/Buttons/Championship"));
    ASSERT_TRUE(ClickWhenShown("MenuCanvas/ChooseChampsClassPanel/Classes/Superstock"));
    // The team page has to open on the wanted team, because Select is pressed without browsing.
    ASSERT_EQ(Menu().teamsIndex, kTeam);
    const std::string team = Menu().menuTeams[kTeam].teamData->Name();
    ASSERT_TRUE(ClickWhenShown("MenuCanvas/ChampionshipTeamSelectPanel/Bar/Select"));
    // Two presses of Next move from car 0 to car 2, which is `kCar`; the vehicle name checked in
    // the hub confirms it.
    ASSERT_TRUE(ClickWhenShown("MenuCanvas/ChampionshipVehicleSelectPanel/Bar/Next"));
    ASSERT_TRUE(ClickWhenShown("MenuCanvas/ChampionshipVehicleSelectPanel/Bar/Next"));
    ASSERT_TRUE(ClickWhenShown("MenuCanvas/ChampionshipVehicleSelectPanel/Bar/Choose"));
    ASSERT_TRUE(ClickWhenShown("MenuCanvas/ChampionshipSelectPanel/Bar/Start"));
    ASSERT_TRUE(InTheHub());
    TeamsChampionshipManager* manager = TeamsChampionshipManager::Current();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->teamschampionshipData->championshipName, "Huntly Champs");
    // The car is stored twice: in the preferences, where `DriveTheRace` looks it up, and in the
    // save data under the championship's key.
    EXPECT_EQ(eng::PlayerPrefs::GetString("PlayerVehicle"), TeamCarName(team, kCar));
    EXPECT_EQ(eng::SaveData::Load<std::string>(Key::kVehicle), TeamCarName(team, kCar));
    TeamsChampionshipTeams* player = manager->PlayersTeam();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->team->Name(), team);
    // This pointer and `player` are read again after the race, so the manager and its teams must
    // outlive the change to the race scene and back.
    const TeamsChampionshipTeams* opponent = manager->PlayersOpponent();
    ASSERT_NE(opponent, nullptr);

    ASSERT_TRUE(ClickWhenShown("HubCanvas/StartGroupRace"));
    ASSERT_TRUE(ClickWhenShown("HubCanvas/CoinFlipPanel/Toss/Heads"));
    // Subscribed before StartRace is pressed, so the callback is ready when the race scene loads.
    const int seat = AiInThePlayersSeat();
    ASSERT_TRUE(ClickWhenShown("HubCanvas/CoinFlipPanel/Toss/StartRace", 10));
    const auto& rounds = manager->teamschampionshipRounds();
    ASSERT_TRUE(InScene(rounds[0].trackData->scene, 10));
    // Removed once the race scene is active, so that later scene loads are not affected.
    eng::SceneManager::UnsubscribeSceneLoaded(seat);
    RunFrames(2);
    const Vrek::QuickRaceManager* context = Vrek::QuickRaceManager::Current();
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(context->team1->Name(), team);
    EXPECT_EQ(context->team2->Name(), opponent->team->Name());
    DriveTheRace();
    // Copied before the hub works on the round, to be compared with the points it books for both
    // teams.
    const int playerPoints = manager->playersTeamPointsForRound;
    const int opponentPoints = manager->opponentTeamPointsForRound;

    ASSERT_TRUE(InTheHub());
    EXPECT_EQ(Vrek::QuickRaceManager::Current(), nullptr);
    EXPECT_EQ(manager->roundsComplete, 1);
    EXPECT_EQ(Hub().state, TeamsChampionshipsUI::State::roundRobinresults);
    EXPECT_EQ(player->teamsPointsR1, playerPoints) << "the real race's points";
    EXPECT_EQ(opponent->teamsPointsR1, opponentPoints);
    ASSERT_TRUE(ClickWhenShown("HubCanvas/Next"));
    // The default of -1 tells a missing key from a saved round 0; after the first round the value
    // must be 1.
    EXPECT_EQ(eng::SaveData::Load<int>(Key::kRoundIndex, -1), 1);
    // Taken after Next has saved the round, so it describes the same state that the continued game
    // has to restore.
    const std::vector<Standing> saved = Standings(*manager);
    ExpectNoErrors();

    Restart();
    ASSERT_TRUE(Boot());
    ASSERT_TRUE(ContinueFromTheMenu());
    // The old pointer belonged to the engine before the restart, so the manager is fetched again.
    manager = TeamsChampionshipManager::Current();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->roundIndex, 1);
    EXPECT_EQ(manager->roundsComplete, 1);
    EXPECT_EQ(Standings(*manager), saved) << "the saved round, nothing simulated again";
    EXPECT_EQ(eng::PlayerPrefs::GetString("PlayerTeam"), team);
    const TeamsChampionshipsUI& hub = Hub();
    EXPECT_EQ(hub.state, TeamsChampionshipsUI::State::roundRobinMatchups);
    EXPECT_TRUE(hub.day1Round2Image->IsEnabled());
    const auto& group1 = *manager->Groups()[0];
    // The team index expected in each slot: slots 0 and 1 show teams 0 and 2, slots 2 and 3 show
    // teams 1 and 3.
    const std::array<size_t, 4> round2{0, 2, 1, 3};
    for (size_t slot = 0; slot < 4; ++slot)
        EXPECT_EQ(hub.teamsMatchups.matchupGroup1[slot]->GetText(),
                  group1[round2[slot]]->team->Name());
    // The first total is compared with the hub's own list of the group, not with the manager's
    // order.
    EXPECT_EQ(hub.teamsTotalPoints.totalPointsGroup1[0]->GetText(),
              std::to_string(hub.teamsGroup1Clone[0]->totalTeamsPoints));
    ExpectNoErrors();
}

// A save at the final with the player's team through to it: the final won, the ceremony; the game
// closed in the ceremony and started again: the menu pays the prize once, unlocks the next
// championship and shows the trophy; the continued save shows only the title and leads to the
// ceremony, whose way back leaves no championship key and pays nothing again.
TEST_F(TeamsChampionshipFlowTest, AWonFinalToTheTrophyAcrossARestart) {
    {
        // Builds the save directly, without the menu. The enclosing block ends the life of `data`
        // and of the `manager` reference before the restart resets the engine.
        const auto data =
            eng::Assets::Load<Vrek::TeamsChampionshipData>("Championships/Superstock/0");
        const std::string team = data->teamschampionshipTeams[kTeam]->Name();
        // The team goes into the preferences and the save before the manager gets its first frame,
        // and the keys written here are the ones a continue from the menu goes by.
        eng::PlayerPrefs::SetString("PlayerTeam", team);
        eng::SaveData::Save<std::string>(Key::kTeam, team);
        eng::SaveData::Save<std::string>(Key::kVehicle, TeamCarName(team, kCar));
        eng::SaveData::Save(Key::kIndex, 0);
        auto& manager = eng::Entity::Create(TeamsChampionshipManager::kCarrierName)
                            .AddComponent<TeamsChampionshipManager>();
        manager.teamschampionshipData = data;
        RunFrames(1);
        // Stops at the start of the final, leaving it unplayed. The check after it also catches a
        // `PlayTo` that returned early.
        PlayTo(manager, KnockoutBracket::kFinal);
        ASSERT_TRUE(eng::SaveData::Load<bool>(Key::kKnockoutStages));
    }
    Restart();
    ASSERT_TRUE(Boot());
    ASSERT_TRUE(ContinueFromTheMenu());
    TeamsChampionshipManager* manager = TeamsChampionshipManager::Current();
    ASSERT_EQ(manager->roundIndex, KnockoutBracket::kFinal);
    EXPECT_TRUE(eng::testing::IsShown("HubCanvas/StartKnockoutRace"));
    // The final, as the race hands it back.
    manager->playersTeamPointsForRound = 150;
    manager->opponentTeamPointsForRound = 45;
    manager->roundsComplete += 1;
    // Loading the hub again takes the place of coming back from a race, so a newly loaded screen
    // meets the manager with the final's points.
    Vrek::QelSceneController* loader = Vrek::QelSceneController::Current();
    ASSERT_TRUE(loader->LoadScene(kHub));
    // The active scene already bears the hub's name, so `InTheHub` could be satisfied by the old
    // screen; waiting for the loader first rules that out.
    ASSERT_TRUE(RunUntil([loader] { return !loader->IsLoading(); }, 10 * kSecond));
    ASSERT_TRUE(InTheHub());
    EXPECT_EQ(Hub().ChampionshipEnding(), TeamsChampionshipsUI::Ending::Title);
    ASSERT_TRUE(ClickWhenShown("HubOverlays/ChampionshipWinPanel/Card/Ceremony"));
    ASSERT_TRUE(InScene("WinnersCircle", 10));
    RunFrames(60);
    EXPECT_TRUE(eng::Entity::Find("WinnersCircle")
                    ->GetComponent<Vrek::WinnersCircle>()
                    ->huntly->ActiveSelf());

    // Restarted from within the ceremony, before its way back to the menu was used, so the prize
    // must come from the save alone.
    Restart();
    ASSERT_TRUE(Boot());
    ASSERT_TRUE(eng::testing::IsShown("MenuOverlays/WinningPanel"));
    EXPECT_EQ(Menu().winningCredits->GetText(), "You've Won 20000 Credits!");
    EXPECT_EQ(Menu().winningChampionship->GetText(), "You've Unlocked Kihikihi Champs!");
    // Read while the panel is open and before Collect, so the difference afterwards is the prize
    // itself.
    const int balance = PlayerInfo::currency;
    ASSERT_TRUE(ClickWhenShown("MenuOverlays/WinningPanel/Card/Collect"));
    EXPECT_EQ(PlayerInfo::currency, balance + 20000);
    // Winning championship 0 unlocks index 1 and marks index 0 as won; the trophy is checked in
    // the data, on the menu and in the save.
    EXPECT_TRUE(Menu().championshipsData[1]->unlocked);
    EXPECT_TRUE(Menu().championshipsData[0]->trophyWon);
    EXPECT_TRUE(Menu().NZSuperstockTrophies[0]->ActiveSelf());
    EXPECT_EQ(eng::SaveData::Load<int>("SSTrophy0", 0), 1);

    // Collecting the prize does not remove the championship: it can still be continued, but offers
    // the ceremony and no further race.
    ASSERT_TRUE(ContinueFromTheMenu());
    EXPECT_EQ(Hub().ChampionshipEnding(), TeamsChampionshipsUI::Ending::Title);
    EXPECT_FALSE(eng::testing::IsShown("HubCanvas/StartKnockoutRace"));
    ASSERT_TRUE(ClickWhenShown("HubOverlays/ChampionshipWinPanel/Card/Ceremony"));
    ASSERT_TRUE(InScene("WinnersCircle", 10));
    ASSERT_TRUE(ClickWhenShown("CeremonyCanvas/BackToMenu"));
    ASSERT_TRUE(InScene("MainMenu25", 10));
    RunFrames(2);
    // The keys must be gone once the ceremony's own button has led back to the menu.
    for (const std::string_view key : Key::kWonChampionshipDeletes)
        EXPECT_FALSE(eng::SaveData::Exists(key)) << key;
    EXPECT_EQ(eng::SaveData::Load<float>(Key::kNumberTeamsChampsWins), 1.0f);
    EXPECT_FALSE(eng::testing::IsShown("MenuOverlays/WinningPanel")) << "paid once";
    // The same balance as after the first payment, which shows that this second return to the menu
    // added nothing.
    EXPECT_EQ(PlayerInfo::currency, balance + 20000);
    EXPECT_EQ(TeamsChampionshipManager::Current(), nullptr);
    ExpectNoErrors();
}

// The save as a continue would read it holds exactly the manager's round.
void ExpectSaved(const TeamsChampionshipManager& manager) {
    // Reads the save into a separate object, so the manager being tested is not changed by the
    // comparison.
    const auto saved =
        TeamsChampionshipManager::ReadSavedChampionship(*manager.teamschampionshipData);
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->roundIndex, manager.roundIndex);
    EXPECT_EQ(saved->roundsComplete, manager.roundsComplete);
    EXPECT_EQ(saved->knockOutStages, manager.knockOutStages);
    const auto groups = manager.Groups();
    // Teams are compared place by place in four groups of four, so a save with the right teams in
    // another order fails too.
    for (size_t g = 0; g < 4; ++g) {
        for (size_t i = 0; i < 4; ++i) {
            const TeamsChampionshipTeams& now = *(*groups[g])[i];
            const TeamsChampionshipTeams& then = *saved->groups[g][i];
            EXPECT_EQ(then.team, now.team);
            EXPECT_EQ(then.totalTeamsPoints, now.totalTeamsPoints);
            EXPECT_EQ(then.wonTournamentR1, now.wonTournamentR1);
            EXPECT_EQ(then.wonTournamentR2, now.wonTournamentR2);
            EXPECT_EQ(then.wonTournamentR3, now.wonTournamentR3);
        }
    }
}

// Scripted race results through the hub's steps, from the draw to every way a championship ends:
// the save is whole and right at each next round, and an ended one leaves nothing to continue.
TEST_F(TeamsChampionshipFlowTest, ScriptedResultsReachTheTitleAndEachElimination) {
    // `qualifies` is needed beside the win count because the first two endings both have 0
    // knockout wins; 3 wins mean the title.
    struct Ending {
        const char* name;
        bool qualifies;
        int knockoutWins;  // races won in the knockout before the one lost
    };
    const Ending endings[] = {{"not qualified", false, 0},
                              {"out in the quarter-final", true, 0},
                              {"out in the semi-final", true, 1},
                              {"final lost", true, 2},
                              {"title", true, 3}};
    const auto data = eng::Assets::Load<Vrek::TeamsChampionshipData>("Championships/Superstock/0");
    ASSERT_TRUE(data);
    const std::string team = data->teamschampionshipTeams[kTeam]->Name();
    for (const Ending& ending : endings) {
        SCOPED_TRACE(ending.name);
        // All endings run in one engine, so each pass writes its team again, after the previous
        // pass deleted the championship's keys and destroyed its manager.
        eng::PlayerPrefs::SetString("PlayerTeam", team);
        eng::SaveData::Save<std::string>(Key::kTeam, team);
        auto& manager = eng::Entity::Create(TeamsChampionshipManager::kCarrierName)
                            .AddComponent<TeamsChampionshipManager>();
        manager.teamschampionshipData = data;
        RunFrames(1);
        for (int round = 0; round < 3; ++round) {
            // A qualifying team wins its group races 500 to 0; the other loses each of them 0 to
            // 195.
            manager.playersTeamPointsForRound = ending.qualifies ? 500 : 0;
            manager.opponentTeamPointsForRound = ending.qualifies ? 0 : 195;
            manager.roundsComplete += 1;
            if (round == 0) manager.SimulateRound1();
            if (round == 1) manager.SimulateRound2();
            if (round == 2) manager.SimulateRound3();
            manager.CalculateRoundPoints();
            manager.AddPlayersTeamsRacePoints();
            manager.CalculateTotalPoints();
            // Leaves before `NextRound`, because the groups must first be reordered to see whether
            // the team is through. A team that is not through never advances past this round.
            if (round == 2) break;
            ASSERT_TRUE(manager.NextRound());
            ExpectSaved(manager);
        }
        manager.ReOrderGroupsForTournament();
        const TeamsChampionshipTeams* player = manager.PlayersTeam();
        bool seeded = false;
        // Asks for the team at each seed after the reordering; finding the player's team at one of
        // them means it qualified. Once true, `seeded` stays true.
        for (const Seed seed : Vrek::KnockoutBracket::kSeedOrder)
            seeded = seeded || manager.SeedTeam(seed) == player;
        ASSERT_EQ(seeded, ending.qualifies);
        bool over = !ending.qualifies;
        if (ending.qualifies) {
            ASSERT_TRUE(manager.NextRound());
            EXPECT_TRUE(manager.knockOutStages);
            ExpectSaved(manager);
        }
        // Skipped altogether when the team did not qualify. With 1 knockout win, race 0 is won 60
        // to 30, race 1 is lost 30 to 60, and the loop ends. With 3 wins no race is lost, and the
        // loop ends when the round index has gone from 3 to 6.
        for (int race = 0; !over; ++race) {
            const bool won = race < ending.knockoutWins;
            manager.playersTeamPointsForRound = won ? 60 : 30;
            manager.opponentTeamPointsForRound = won ? 30 : 60;
            manager.roundsComplete += 1;
            if (manager.roundIndex == 3) manager.TournamentRound1Simulation();
            if (manager.roundIndex == 4) manager.TournamentRound2Simulation();
            if (manager.roundIndex == 5) manager.TournamentRound3Simulation();
            manager.TournamentRoundPoints();
            manager.AddPlayersTeamsRacePoints();
            // Called after a lost race as well, so the save of an eliminated team is compared
            // before it is deleted.
            ASSERT_TRUE(manager.NextRound());
            ExpectSaved(manager);
            over = !won || manager.roundIndex == 6;
        }
        const bool title = ending.knockoutWins == 3;
        EXPECT_EQ(manager.PlayersTeam()->wonTournamentR3, title);
        // A title is still in the save at this point, unlike after the deletion, and the two
        // outcomes have their own delete call. Both must leave nothing that
        // `ReadSavedChampionship` accepts.
        if (title) {
            EXPECT_EQ(manager.roundIndex, 6);
            EXPECT_TRUE(eng::SaveData::Load<bool>(Key::kInProgress)) << "kept for the ceremony";
            EXPECT_TRUE(Key::DeleteWonChampionship());
        } else {
            EXPECT_TRUE(Key::DeleteLostChampionship());
        }
        EXPECT_FALSE(eng::SaveData::Exists(Key::kInProgress));
        EXPECT_FALSE(eng::SaveData::Exists(Key::kTeam));
        EXPECT_FALSE(TeamsChampionshipManager::ReadSavedChampionship(*data).has_value());
        // The manager is destroyed and a frame run before the next ending creates its own carrier
        // under the same name.
        eng::Destroy(manager.GetEntity());
        RunFrames(1);
    }
}

}  // namespace
}  // namespace content
