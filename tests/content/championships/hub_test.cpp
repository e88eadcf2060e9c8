/*
 * Plays team championships through the real hub scene and checks its widgets, the save file, the
 * player's prize and the reported achievements. A test makes a carrier, loads the hub, puts race
 * results straight into the manager and loads the hub again, which is when a race is scored; Next
 * then moves to the following round and saves. The carrier lives on across scene loads while the
 * hub is made anew by each, so hub pointers are taken again after every load. The round index ties
 * it together: 0 to 2 are the group rounds, 3 to 5 the knockout, and 6 means the title is won.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <set>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/storage/durable_file.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/championships/quick_race_manager.h"
#include "tests/content/championships/hub_fixture.h"

namespace content::testing {
namespace {

using Seed = Vrek::KnockoutBracket::Seed;

// A missing team, or one without its asset, gives an empty name, so a comparison fails instead of
// crashing.
std::string NameOf(const TeamsChampionshipTeams* team) {
    return team != nullptr && team->team ? team->team->Name() : std::string();
}

// Takes any container of text handles, so whole rows can be compared at once. A widget that is not
// there reads "(none)" and shows up by position in the failure message.
std::vector<std::string> Texts(const auto& widgets) {
    std::vector<std::string> texts;
    for (const auto& text : widgets)
        texts.push_back(text ? text->GetText() : "(none)");
    return texts;
}

// A new championship: nothing simulated, group round 1's pairings 0 v 3 and 1 v 2 without points,
// the player's team in yellow, the bracket waiting for the knockout.
TEST_F(HubTest, ANewChampionshipShowsTheFirstRoundsPairings) {
    AddLoader();
    TeamsChampionshipManager& manager = NewManager();
    TeamsChampionshipsUI& hub = LoadHub();
    EXPECT_EQ(hub.state, HubState::roundRobinMatchups);
    EXPECT_EQ(manager.roundsComplete, 0);
    for (const auto* group : manager.Groups()) {
        for (const auto& team : *group)
            EXPECT_EQ(team->teamsPointsR1 + team->totalTeamsPoints, 0) << "nothing is simulated";
    }
    EXPECT_TRUE(hub.day1Round1Image->IsEnabled());
    EXPECT_FALSE(hub.day1Round2Image->IsEnabled());
    EXPECT_FALSE(hub.day1Round3Image->IsEnabled());
    const auto& group1 = *manager.Groups()[0];
    // Two neighbouring slots make a pairing, so the list reads 0, 3, 1, 2.
    EXPECT_EQ(Texts(hub.teamsMatchups.matchupGroup1),
              (std::vector<std::string>{NameOf(group1[0].get()), NameOf(group1[3].get()),
                                        NameOf(group1[1].get()), NameOf(group1[2].get())}));
    for (const auto& points : hub.teamsMatchupPoints.pointsRoundGroup3)
        EXPECT_FALSE(points->IsEnabled()) << "no points before the round is raced";
    EXPECT_TRUE(Shown(hub.startRoundRobinRaceButton));
    EXPECT_TRUE(Shown(hub.exitButton));
    EXPECT_FALSE(Shown(hub.next));
    EXPECT_FALSE(Shown(hub.loadingPanel));

    // Only the player's team is yellow, in the table and in its pairing.
    int yellow = 0;
    for (const auto* rows : {&hub.teamsGroups.group1Teams, &hub.teamsGroups.group2Teams,
                             &hub.teamsGroups.group3Teams, &hub.teamsGroups.group4Teams}) {
        for (const auto& row : *rows) {
            const bool player = row->GetText() == team_;
            EXPECT_EQ(row->GetColor(),
                      player ? TeamsChampionshipsUI::kPlayerColour : eng::Color::White());
            yellow += player ? 1 : 0;
        }
    }
    // The loop would also pass if the team were missing from the tables; the count makes sure it
    // stands there exactly once.
    EXPECT_EQ(yellow, 1);

    std::vector<std::string> seeds;
    // Neighbours meet in the quarter-finals: A and H, C and F, E and D, G and B. The first two
    // pairs form one half of the bracket, the last two the other.
    for (const Seed seed : {Seed::A, Seed::H, Seed::C, Seed::F, Seed::E, Seed::D, Seed::G, Seed::B})
        seeds.push_back(NameOf(manager.SeedTeam(seed)));
    EXPECT_EQ(Texts(hub.knockoutStagesUIElements.round1Teams), seeds);
    EXPECT_EQ(Texts(hub.knockoutStagesUIElements.round2Teams),
              std::vector<std::string>(4, "Winner"));
    EXPECT_EQ(Texts(hub.knockoutStagesUIElements.round3Teams),
              std::vector<std::string>(2, "Winner"));
    EXPECT_EQ(hub.knockoutStagesUIElements.winningTeam[0]->GetText(), "Winner");

    hub.ShowSaveData();
    for (const std::string& line : std::vector<std::string>{
             "SAVED DATA IS AS FOLLOWS:", "Is DEMO DERBY: False",
             "Championship Vehicle: " + TeamCarName(team_, 2), "Championship Team: " + team_,
             "Players Team: " + team_, "CHECK THAT SAVED: ", "END OF SAVED DATA SHOW"})
        EXPECT_TRUE(LogContains(line)) << line;
    // Goes through the whole captured log, so an error from set-up or loading fails this test too.
    for (const auto& entry : eng::Log::Captured())
        EXPECT_NE(entry.level, eng::LogLevel::Error) << entry.text;
}

// Back from group race 2: the round is simulated, the player's pairing takes the race's points,
// the totals are sorted (level teams in the manager's order) and Next saves round 3's start.
TEST_F(HubTest, BackFromTheSecondGroupRaceTheResultsShowAndNextSaves) {
    AddLoader();
    TeamsChampionshipManager& manager = NewManager();
    TeamsChampionshipsUI* hub = &LoadHub();
    DriveRace(manager, 150, 45);
    // The load replaces the hub, so the pointer must be taken again; the manager's reference stays
    // good.
    hub = &LoadHub();
    // Round 1 has to be closed before the second race is handed over, because the hub scores
    // against the manager's current round.
    ASSERT_TRUE(NextRound(*hub));
    DriveRace(manager, 120, 75);
    hub = &LoadHub();
    EXPECT_EQ(hub->state, HubState::roundRobinresults);
    EXPECT_TRUE(Shown(hub->next));
    EXPECT_FALSE(Shown(hub->startRoundRobinRaceButton));
    EXPECT_TRUE(hub->day1Round2Image->IsEnabled());
    const TeamsChampionshipTeams* player = manager.PlayersTeam();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->teamsPointsR2, 120);
    // 150 from the first race and 120 from this one.
    EXPECT_EQ(player->totalTeamsPoints, 270);

    const auto groups = manager.Groups();
    const std::array clones{&hub->teamsGroup1Clone, &hub->teamsGroup2Clone, &hub->teamsGroup3Clone,
                            &hub->teamsGroup4Clone};
    const std::array tables{&hub->teamsGroups.group1Teams, &hub->teamsGroups.group2Teams,
                            &hub->teamsGroups.group3Teams, &hub->teamsGroups.group4Teams};
    const std::array pairings{&hub->teamsMatchups.matchupGroup1, &hub->teamsMatchups.matchupGroup2,
                              &hub->teamsMatchups.matchupGroup3, &hub->teamsMatchups.matchupGroup4};
    const std::array points{
        &hub->teamsMatchupPoints.pointsRoundGroup1, &hub->teamsMatchupPoints.pointsRoundGroup2,
        &hub->teamsMatchupPoints.pointsRoundGroup3, &hub->teamsMatchupPoints.pointsRoundGroup4};
    for (size_t g = 0; g < 4; ++g) {
        // This is a copy: sorting must not touch the manager's own order, which the pairings below
        // are read from.
        auto expected = *groups[g];
        // A plain sort could swap teams with equal totals, and the test would then fail at random.
        std::stable_sort(expected.begin(), expected.end(), [](const auto& a, const auto& b) {
            return a->totalTeamsPoints > b->totalTeamsPoints;
        });
        EXPECT_EQ(*clones[g], expected) << "group " << g + 1;
        for (size_t row = 0; row < 4; ++row)
            EXPECT_EQ((*tables[g])[row]->GetText(), NameOf(expected[row].get()));
        // In round 2 team 0 meets team 2 and team 1 meets team 3. The positions are those in the
        // manager's group, not in the sorted table.
        const std::array<size_t, 4> round2{0, 2, 1, 3};
        for (size_t slot = 0; slot < 4; ++slot) {
            const TeamsChampionshipTeams& team = *(*groups[g])[round2[slot]];
            EXPECT_EQ((*pairings[g])[slot]->GetText(), NameOf(&team));
            EXPECT_EQ((*points[g])[slot]->GetText(), std::to_string(team.teamsPointsR2));
            EXPECT_TRUE((*points[g])[slot]->IsEnabled());
        }
    }

    // Pressed without NextRound, which would wait until the saving panel had gone.
    ASSERT_TRUE(Press("HubCanvas/Next"));
    EXPECT_TRUE(Shown(hub->savingPanel));
    EXPECT_EQ(hub->savingText->GetText(), "Saving...");
    // The index counts from 0, so 2 stands for the third round.
    EXPECT_EQ(eng::SaveData::Load<int>(Key::kRoundIndex), 2);
    EXPECT_EQ(hub->state, HubState::roundRobinMatchups);
    EXPECT_TRUE(hub->day1Round3Image->IsEnabled());
    EXPECT_TRUE(hub->Busy()) << "the overlay fades in and out";
    // The click itself succeeds because the button is still there; it is the busy hub that has to
    // ignore it.
    ASSERT_TRUE(Press("HubCanvas/Next"));
    EXPECT_EQ(manager.roundIndex, 2) << "a second press moves nothing on";
    RunSeconds(2.1f);
    EXPECT_FALSE(Shown(hub->savingPanel));
    EXPECT_TRUE(Shown(hub->startRoundRobinRaceButton));
}

struct Ending {
    const char* name;
    // When false the championship stops after the group stage and knockoutWins plays no part.
    bool qualifies;
    int knockoutWins;  // knockout races won before the one lost; 3 is the title
};

// Every way a championship ends, through the hub as the races hand it on: what shows, what is
// left in the save file, the prize and the reports. The title is the third one won.
TEST_F(HubTest, EachEndingShowsItsPanelAndLeavesItsSaveAndPrize) {
    AddLoader();
    const Ending endings[] = {{"not qualified", false, 0},
                              {"out in the quarter-final", true, 0},
                              {"out in the semi-final", true, 1},
                              {"final lost", true, 2},
                              {"title", true, 3}};
    for (const Ending& ending : endings) {
        SCOPED_TRACE(ending.name);
        // All endings run in one fixture, so the save file and the player's state are reset by
        // hand. Wiping the file also removes the chosen team, which therefore has to be chosen
        // again.
        eng::SaveData::DeleteAll();
        PlayerInfo::ResetState();
        ChooseTheTeam();
        // Two earlier titles make this one the third, which gives the partial achievement a
        // multiple to report.
        eng::SaveData::Save(Key::kNumberTeamsChampsWins, 2.0f);
        // The service keeps its calls over all endings; the count marks where this ending's
        // reports begin.
        const size_t reportsBefore = Reports().size();
        TeamsChampionshipManager& manager = NewManager();
        TeamsChampionshipsUI* hub =
            &PlayGroupStage(manager, ending.qualifies ? 500 : 0, ending.qualifies ? 0 : 195);
        ASSERT_TRUE(NextRound(*hub));
        if (!ending.qualifies) {
            EXPECT_TRUE(Shown(hub->roundRobinFailedPanel));
        } else {
            EXPECT_TRUE(Shown(hub->roundRobinSuccessPanel));
            EXPECT_EQ(hub->state, HubState::knockoutTournament);
            ASSERT_TRUE(Press("HubOverlays/RoundRobinSuccessPanel/Card/Continue"));
            // Plays the races won and then the one lost. With one win, race 0 ends 60 to 30 and
            // race 1 ends 30 to 60. With three wins there is no lost race, and the second
            // condition stops the loop.
            for (int race = 0; race <= ending.knockoutWins && race < 3; ++race) {
                const bool won = race < ending.knockoutWins;
                DriveRace(manager, won ? 60 : 30, won ? 30 : 60);
                hub = &LoadHub();
            }
        }
        const bool title = ending.knockoutWins == 3;
        const bool lostFinal = ending.knockoutWins == 2;
        EXPECT_EQ(hub->ChampionshipEnding(), title ? TeamsChampionshipsUI::Ending::Title
                                             : ending.qualifies
                                                 ? TeamsChampionshipsUI::Ending::KnockedOut
                                                 : TeamsChampionshipsUI::Ending::NotQualified);
        for (const auto* control :
             {&hub->next, &hub->startRoundRobinRaceButton, &hub->startKnockoutRaceButton,
              &hub->coinFlipPanel, &hub->exitButton})
            EXPECT_FALSE(Shown(*control)) << "nothing starts, tosses or moves on any more";
        // Losing in the knockout and failing in the groups have separate panels; this one must
        // stay hidden after a failed group stage.
        EXPECT_EQ(Shown(hub->KnockoutFailedPanel), ending.qualifies && !title);
        EXPECT_EQ(Shown(hub->championshipWinPanel), title);
        EXPECT_EQ(Shown(hub->wonChampionshipButton), title);

        // Every other ending clears the running championship. The title keeps it, so that a player
        // who quits before the ceremony can come back to it.
        EXPECT_EQ(eng::SaveData::Exists(Key::kInProgress), title) << "kept for the ceremony";
        EXPECT_EQ(eng::SaveData::Exists(Key::kTeam), title);
        if (title) {
            EXPECT_EQ(eng::SaveData::Load<int>(Key::kRoundIndex), 6);
        }
        // The count of titles must outlive the clearing of the championship: a loss leaves the
        // earlier 2 in place.
        EXPECT_EQ(eng::SaveData::Load<float>(Key::kNumberTeamsChampsWins), title ? 3.0f : 2.0f);
        EXPECT_EQ(eng::SaveData::Exists(Key::kWonName), title);
        if (title) {
            EXPECT_EQ(eng::SaveData::Load<std::string>(Key::kWonName), "Huntly Champs");
        }

        EXPECT_EQ(PlayerInfo::winnings, title ? 20000 : lostFinal ? 4000 : 0);
        // This name differs from the one under kWonName in the save file, so the two cannot stand
        // in for each other.
        EXPECT_EQ(PlayerInfo::winningChampionship, title ? "Kihikihi Champs" : "");
        EXPECT_EQ(PlayerInfo::wonTrophy, title);
        EXPECT_EQ(PlayerInfo::championshipTrophyIndex, 0);
        EXPECT_EQ(eng::SaveData::Exists(PlayerInfo::kPendingRewardKey), title || lostFinal)
            << "the prize is on disk with the round";
        const std::vector<std::string> reports = Reports();
        // Skips the reports of earlier endings, leaving only those made since this one began.
        const std::vector<std::string> made(reports.begin() + static_cast<long>(reportsBefore),
                                            reports.end());
        if (title) {
            EXPECT_EQ(made, (std::vector<std::string>{
                                Report("firstsuperstockchampswin", 100),
                                Report("brilliantracing", static_cast<double>(3 * 33.4f)),
                                Report("huntlysschamps", 100)}));
        } else {
            EXPECT_TRUE(made.empty());
        }
        // Nothing else removes the carrier between endings, and the next one makes its own.
        eng::Destroy(manager.GetEntity());
        RunFrames(1);
    }
}

// A championship saved at its title, left before the ceremony: continued, the hub shows the win
// and the way to the ceremony only, and records nothing again.
TEST_F(HubTest, AHubLoadAtTheEndShowsOnlyTheTitle) {
    AddLoader();
    TeamsChampionshipManager* manager = &NewManager();
    TeamsChampionshipsUI* hub = &PlayToTheTitle(*manager);
    ASSERT_EQ(hub->ChampionshipEnding(), TeamsChampionshipsUI::Ending::Title);
    // Taken after the title was reported, so that any report made by the second hub load shows as
    // a difference.
    const size_t reports = Reports().size();
    eng::Destroy(manager->GetEntity());
    RunFrames(1);

    manager = &NewManager();
    // This key tells the hub to read the saved championship back instead of starting a new one.
    eng::SaveData::Save(Key::kFirstTimeContinue, true);
    // The bytes include the continue key just set, which matters for the comparison further down.
    const std::vector<uint8_t> saved = FileBytes();
    hub = &LoadHub();
    EXPECT_EQ(manager->roundIndex, 6);
    EXPECT_EQ(hub->ChampionshipEnding(), TeamsChampionshipsUI::Ending::Title);
    EXPECT_TRUE(Shown(hub->championshipWinPanel));
    EXPECT_TRUE(Shown(hub->wonChampionshipButton));
    EXPECT_FALSE(Shown(hub->startKnockoutRaceButton));
    EXPECT_EQ(Reports().size(), reports);
    // The title was counted when it was won; showing it again must not make it 2.
    EXPECT_EQ(eng::SaveData::Load<float>(Key::kNumberTeamsChampsWins), 1.0f);
    EXPECT_EQ(hub->knockoutStagesUIElements.winningTeam[0]->GetText(), team_);
    EXPECT_FALSE(eng::SaveData::Exists(Key::kFirstTimeContinue));
    // The load removed the key that the earlier bytes still contain. Setting it again makes the
    // two files comparable byte for byte.
    eng::SaveData::Save(Key::kFirstTimeContinue, true);
    EXPECT_EQ(FileBytes(), saved) << "the continue key went, nothing else changed";

    ASSERT_TRUE(Press("HubOverlays/ChampionshipWinPanel/Card/Ceremony"));
    // A second press while the scene change is under way must do no harm: one ceremony is loaded
    // and the carrier is still there.
    ASSERT_TRUE(Press("HubOverlays/ChampionshipWinPanel/Card/Ceremony"));
    EXPECT_TRUE(InScene("WinnersCircle"));
    EXPECT_EQ(TeamsChampionshipManager::Current(), manager) << "the ceremony ends it";
}

// A continued championship starts at the saved round, simulates nothing, shows the saved totals
// and is on the right chalkboard; in the knockout the bracket shows the quarter-finals.
TEST_F(HubTest, AContinueStartsAtTheSavedRound) {
    AddLoader();
    for (const bool knockout : {false, true}) {
        SCOPED_TRACE(knockout ? "mid-knockout" : "mid-group");
        eng::SaveData::DeleteAll();
        ChooseTheTeam();
        TeamsChampionshipManager* manager = &NewManager();
        TeamsChampionshipsUI* hub = &LoadHub();
        // One race leaves the championship in the second group round, and three bring it to the
        // quarter-finals.
        for (int race = 0; race < (knockout ? 3 : 1); ++race) {
            DriveRace(*manager, 500, 0);
            hub = &LoadHub();
            ASSERT_TRUE(NextRound(*hub));
        }
        if (knockout) {
            ASSERT_TRUE(Press("HubOverlays/RoundRobinSuccessPanel/Card/Continue"));
        }
        // Copied out before the carrier goes, since the teams' points are read through it.
        std::vector<int> totals;
        for (const auto* group : manager->Groups()) {
            for (const auto& team : *group)
                totals.push_back(team->totalTeamsPoints);
        }
        eng::Destroy(manager->GetEntity());
        RunFrames(1);

        // The old pointer is dead after the destroy, so the new carrier takes its place before
        // anything is read.
        manager = &NewManager();
        eng::SaveData::Save(Key::kFirstTimeContinue, true);
        hub = &LoadHub();
        EXPECT_EQ(manager->roundIndex, knockout ? 3 : 1);
        EXPECT_EQ(manager->roundsComplete, knockout ? 3 : 1);
        std::vector<int> loaded;
        for (const auto* group : manager->Groups()) {
            for (const auto& team : *group)
                loaded.push_back(team->totalTeamsPoints);
        }
        // Simulating the round again would change the other teams' totals even if the player's
        // were right.
        EXPECT_EQ(loaded, totals) << "the saved totals, nothing simulated again";
        EXPECT_EQ(hub->state,
                  knockout ? HubState::knockoutTournament : HubState::roundRobinMatchups);
        EXPECT_TRUE(
            Shown(knockout ? hub->startKnockoutRaceButton : hub->startRoundRobinRaceButton));
        EXPECT_FALSE(eng::SaveData::Exists(Key::kFirstTimeContinue));
        if (knockout) {
            EXPECT_EQ(hub->knockoutStagesUIElements.round1Teams[0]->GetText(),
                      NameOf(manager->SeedTeam(Seed::A)));
            // The knockout is shown on the second board, so a continue into it must aim the camera
            // there from the start.
            EXPECT_EQ(hub->cameraTarget.Get(), hub->chalkboard2TargetPosition.Get());
        } else {
            EXPECT_TRUE(hub->day1Round2Image->IsEnabled());
            for (size_t row = 0; row < 4; ++row) {
                // The rows follow the hub's sorted copy of the group, not the manager's order.
                EXPECT_EQ(hub->teamsTotalPoints.totalPointsGroup1[row]->GetText(),
                          std::to_string(hub->teamsGroup1Clone[row]->totalTeamsPoints));
            }
        }
        eng::Destroy(manager->GetEntity());
        RunFrames(1);
    }
}

// The bracket as the knockout goes: the quarter-finals' winners, the finalists by their semi-final
// flags (the last found of each half) and the champion.
TEST_F(HubTest, TheBracketFollowsTheKnockout) {
    AddLoader();
    TeamsChampionshipManager& manager = NewManager();
    TeamsChampionshipsUI& hub = LoadHub();
    // Set by hand with the flags below, so that the bracket is checked without racing. Index 4
    // means the quarter-finals are over.
    manager.roundIndex = 4;
    const auto seed = [&](Seed s) { return manager.SeedTeam(s); };
    // One winner from each quarter-final pairing: A, F, D and B. A and F share the upper half, D
    // and B the lower.
    seed(Seed::A)->wonTournamentR1 = true;
    seed(Seed::F)->wonTournamentR1 = true;
    seed(Seed::D)->wonTournamentR1 = true;
    seed(Seed::B)->wonTournamentR1 = true;
    hub.UpdateKnockoutTounamentUI();
    const auto& bracket = hub.knockoutStagesUIElements;
    EXPECT_EQ(Texts(bracket.round2Teams),
              (std::vector<std::string>{NameOf(seed(Seed::A)), NameOf(seed(Seed::F)),
                                        NameOf(seed(Seed::D)), NameOf(seed(Seed::B))}));
    EXPECT_EQ(Texts(bracket.round3Teams), std::vector<std::string>(2, "Winner"));

    manager.roundIndex = 5;
    // Only the upper half has a finalist so far, so the second slot must not change.
    seed(Seed::F)->wonTournamentR2 = true;
    hub.UpdateKnockoutTounamentUI();
    EXPECT_EQ(Texts(bracket.round3Teams),
              (std::vector<std::string>{NameOf(seed(Seed::F)), "Winner"}))
        << "a half where no team holds the flag keeps its text";
    seed(Seed::D)->wonTournamentR2 = true;
    // D and B cannot both win their semi-final; both are flagged only to pin which of them the
    // slot shows.
    seed(Seed::B)->wonTournamentR2 = true;
    hub.UpdateKnockoutTounamentUI();
    EXPECT_EQ(bracket.round3Teams[1]->GetText(), NameOf(seed(Seed::B))) << "the last one found";

    manager.roundIndex = 6;
    seed(Seed::B)->wonTournamentR3 = true;
    hub.UpdateKnockoutTounamentUI();
    EXPECT_EQ(bracket.winningTeam[0]->GetText(), NameOf(seed(Seed::B)));
}

// The camera glides to the bracket's board; its turn is limited by the game's running time, so
// early on it turns slowly and later it faces its target at once.
TEST_F(HubTest, TheCameraGlidesAndTurnsByTheRunningTime) {
    AddLoader();
    NewManager();
    // Loaded without LoadHub, which waits for the opening fade and would use up the early moments
    // this test is about.
    eng::SceneManager::LoadScene(kHub);
    ASSERT_TRUE(InScene(kHub));
    RunFrames(1);
    TeamsChampionshipsUI& hub = *Hub();
    eng::Transform& camera = hub.mainCamera->GetTransform();
    hub.state = HubState::knockoutTournament;
    hub.cameraTarget = hub.chalkboard2TargetPosition;
    // About half a second into the game: one frame turns at most half a degree.
    ASSERT_LT(eng::Time::GameTime(), 0.5f);
    RunUntil([] { return eng::Time::GameTime() >= 0.5f; });
    const eng::Quat before = camera.Rotation();
    const eng::Vec3 from = camera.Position();
    RunFrames(1);
    const float turned = eng::Quat::Angle(before, camera.Rotation());
    EXPECT_GT(turned, 0.3f);
    // The turn allowed per frame grows with the time since the game started, not with the length
    // of the frame. The small addition absorbs rounding.
    EXPECT_LE(turned, eng::Time::GameTime() * hub.rotateSpeed + 1e-3f);
    const eng::Vec3 marker = hub.chalkboard2CamPosition->Position();
    // The share of the remaining way covered in one frame. It equals the frame time divided by
    // moveSpeed, so a larger moveSpeed means a slower glide.
    const float step = (camera.Position() - from).Magnitude() / (marker - from).Magnitude();
    EXPECT_NEAR(step, eng::Time::DeltaTime() / hub.moveSpeed, 1e-4f);

    RunUntil([] { return eng::Time::GameTime() >= 10; }, 20 * kSecond);
    // Moving by a share of what is left never quite arrives, so the camera only has to be within a
    // centimetre.
    EXPECT_LT((camera.Position() - marker).Magnitude(), 0.01f);
    const eng::Vec3 look =
        (hub.chalkboard2TargetPosition->Position() - camera.Position()).Normalized();
    // A dot product of 0.99999 allows an angle of about a quarter of a degree.
    EXPECT_GT(eng::Vec3::Dot(camera.Forward(), look), 0.99999f) << "it faces the board";
}

// Double presses act once: one toss, one race start, one exit.
TEST_F(HubTest, DoublePressesActOnce) {
    AddLoader();
    TeamsChampionshipManager& manager = NewManager();
    TeamsChampionshipsUI& hub = LoadHub();
    // Called directly, as the button is not on show yet; without a landed coin it must not create
    // a race.
    hub.StartRaceButton();
    EXPECT_EQ(Vrek::QuickRaceManager::Current(), nullptr) << "no race before the coin has landed";

    ASSERT_TRUE(Press("HubCanvas/StartGroupRace"));
    ASSERT_EQ(hub.state, HubState::CoinFlip);
    hub.ChooseHeads();
    // The toss is already made, so this second choice must neither toss again nor replace heads.
    hub.ChooseTails();
    const auto tosses =
        std::count_if(eng::Log::Captured().begin(), eng::Log::Captured().end(),
                      [](const auto& e) { return e.text == "HEADS!" || e.text == "TAILS!"; });
    EXPECT_EQ(tosses, 1);
    EXPECT_TRUE(hub.coin->playerChoseHeads);
    // Having chosen heads, the player gets the pole exactly when the coin shows heads. The result
    // is not fixed here, so either one is accepted.
    EXPECT_EQ(eng::PlayerPrefs::GetInt("PlayerPole"), hub.coin->isHeads ? 1 : 0);
    ASSERT_TRUE(RunUntil([&] { return hub.coin->StartRaceButton->ActiveSelf(); }, 5 * kSecond));
    hub.StartRaceButton();
    const Vrek::QuickRaceManager* race = Vrek::QuickRaceManager::Current();
    ASSERT_NE(race, nullptr);
    hub.StartRaceButton();
    // The same pointer means the second press did not put a new race in place of the first.
    EXPECT_EQ(Vrek::QuickRaceManager::Current(), race) << "one context, one load";
    EXPECT_TRUE(hub.Busy());
    // Leaving is refused while the race is loading; otherwise the track's scene would not be the
    // one that comes up.
    hub.Exit();
    EXPECT_TRUE(InScene(data_->teamschampionshipRounds[0].trackData->scene));
    EXPECT_EQ(TeamsChampionshipManager::Current(), &manager);
}

// The hub's failures: no championship to run, a save the manager refuses, no scene loader, a
// round that cannot be written, a race counted twice.
TEST_F(HubTest, FailuresAreToldAndLeaveNothingHalfDone) {
    {
        SCOPED_TRACE("no manager");
        // LoadHub cannot be used here, since it expects a hub that finishes its opening.
        eng::SceneManager::LoadScene(kHub);
        ASSERT_TRUE(InScene(kHub));
        EXPECT_TRUE(InScene("MainMenu25", 2));
        EXPECT_TRUE(LogContains(eng::LogLevel::Error, "no championship is running"));
    }
    {
        SCOPED_TRACE("a damaged save");
        NewManager();
        eng::SaveData::Save(Key::kFirstTimeContinue, true);
        // The index ends at 6, so 9 can belong to no saved championship.
        eng::SaveData::Save(Key::kRoundIndex, 9);
        const std::vector<uint8_t> before = FileBytes();
        eng::SceneManager::LoadScene(kHub);
        ASSERT_TRUE(InScene(kHub));
        EXPECT_TRUE(InScene("MainMenu25", 2));
        EXPECT_EQ(TeamsChampionshipManager::Current(), nullptr) << "the carrier is gone";
        EXPECT_EQ(FileBytes(), before) << "the save is left as it is";
        EXPECT_TRUE(LogContains(eng::LogLevel::Error, "cannot be continued"));
        // Clears the damaged save, so the next case starts with a new championship.
        eng::SaveData::DeleteAll();
        ChooseTheTeam();
    }
    {
        SCOPED_TRACE("a round not saved, a race counted twice");
        TeamsChampionshipManager& manager = NewManager();
        LoadHub();
        DriveRace(manager, 100, 50);
        TeamsChampionshipsUI& hub = LoadHub();
        // The disk reads as full for this one press only. The error is lifted straight after it,
        // as later writes would fail too.
        eng::SetWriteErrorForTesting(ENOSPC);
        ASSERT_TRUE(Press("HubCanvas/Next"));
        eng::SetWriteErrorForTesting(std::nullopt);
        EXPECT_TRUE(Shown(hub.savingPanel));
        EXPECT_NE(hub.savingText->GetText().find("could not be saved"), std::string::npos);
        EXPECT_EQ(hub.state, HubState::roundRobinMatchups) << "play goes on";
        // The round moves on in memory although the file still holds the earlier state.
        EXPECT_EQ(manager.roundIndex, 1);
        // A finished race normally puts this count one ahead of the round index. Here it becomes 3
        // against an index of 1, so it fits no race of this round.
        manager.roundsComplete += 2;
        const int before = manager.PlayersTeam()->teamsPointsR2;
        TeamsChampionshipsUI& again = LoadHub();
        EXPECT_EQ(again.state, HubState::roundRobinMatchups);
        // The points are compared with those from before the load, so a refused race must leave
        // them untouched.
        EXPECT_EQ(manager.PlayersTeam()->teamsPointsR2, before) << "nothing is scored";
        EXPECT_TRUE(LogContains(eng::LogLevel::Error, "there is no race of this round to score"));
    }
}

// Without a scene loader the way to the ceremony still goes, with the loader warning.
TEST_F(HubTest, WithoutALoaderTheCeremonyIsLoadedDirectly) {
    // AddLoader is left out on purpose: the missing loader is what this test is about.
    TeamsChampionshipManager* manager = &NewManager();
    TeamsChampionshipsUI* hub = &PlayToTheTitle(*manager);
    // Closing the panel uncovers the canvas, whose own ceremony button offers the second way
    // there.
    ASSERT_TRUE(Press("HubOverlays/ChampionshipWinPanel/Card/Bracket"));
    EXPECT_FALSE(Shown(hub->championshipWinPanel));
    ASSERT_TRUE(Press("HubCanvas/Ceremony"));
    EXPECT_TRUE(LogContains(eng::LogLevel::Warning, "SceneLoader was not found"));
    // Without the loader there is no transition to wait for, so two seconds have to be enough.
    EXPECT_TRUE(InScene("WinnersCircle", 2));
}

}  // namespace
}  // namespace content::testing
