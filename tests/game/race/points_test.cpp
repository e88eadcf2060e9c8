/*
 * Checks how a finished race turns ranks into finishing places, championship points, team totals,
 * stored win counts and achievement reports. SetUp installs fake game services, two teams and a
 * quick-race context, then makes the race; Field adds cars whose rank is their position in a
 * string of letters. A test marks some cars finished or knocked out, calls
 * SimulateFinishingPositions and reads the places back through cars_. Points are scored only if
 * RunChampionship came first. Tests that loop over rows rebuild the engine, the save file and
 * cars_, because all three would carry over.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <numeric>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/core/engine.h"
#include "engine/core/entity.h"
#include "engine/core/random.h"
#include "engine/platform/fake_game_services.h"
#include "engine/storage/save_data.h"
#include "game/championships/quick_race_manager.h"
#include "game/championships/teams_championship_manager.h"
#include "game/shell/zekro_game_services.h"
#include "race_fixture.h"

namespace Vrek {
namespace {

// Eight cars of a two-team race, home ("H", the player's) and away ("W"), ranked 1 to 8 in the
// order they are made, when the player's race is over.
class PointsTest : public testing::RaceTest {
protected:
    void SetUp() override {
        RaceTest::SetUp();
        auto services = std::make_unique<eng::FakeGameServices>();
        // The raw pointer is taken before the move below gives the object to GameServices. The
        // fixture only borrows it, to read the recorded calls.
        services_ = services.get();
        eng::GameServices::Install(std::move(services));
        services_->SignIn();
        Zekro_GameServices::IsAuthenticated = true;
        home_ = &eng::Assets::CreateData<TeamsDrivers>("Teams/Home");
        home_->teamsName = "Home";
        away_ = &eng::Assets::CreateData<TeamsDrivers>("Teams/Away");
        away_->teamsName = "Away";
        context_ = &CreateQuickRace(*home_, *away_);
        race_ = &MakeRace();
        RunFrames(1);
    }

    // A fresh race and save file, for one row of a table.
    void Restart() {
        // The save file survives Engine::Reset, and the race made in SetUp loads its win counters
        // from it. Without this wipe a second winning row would start from 1 and end with teamWins
        // at 2.
        eng::SaveData::DeleteAll();
        eng::Engine::Reset();
        // Field appends, so old pointers left here would make cars_[0] a car of the previous row.
        cars_.clear();
        SetUp();
    }

    // `codes` in rank order; the player is the car with code "P" (on the home team).
    void Field(const std::string& codes) {
        for (size_t i = 0; i < codes.size(); ++i) {
            const bool player = codes[i] == 'P';
            Statistics& car = MakeCar(std::string("Car ") + std::to_string(i + 1),
                                      player ? "Player" : "Opponent");
            // Only 'W' puts a car in the away team; any other letter, 'P' included, gives "H".
            // "PWHWHWHW" is thus four cars a side: ranks 1, 3, 5 and 7 at home, 2, 4, 6 and 8
            // away.
            car.racerDetails.trackCode = codes[i] == 'W' ? "W" : "H";
            car.rank = static_cast<int>(i) + 1;
            cars_.push_back(&car);
            race_->allDrivers.emplace_back(&car.GetEntity());
        }
    }

    // Puts a championship in charge of the points, with one table entry for each of the eight
    // cars; index 0 pays first place. Call it before SimulateFinishingPositions, which otherwise
    // scores nothing.
    TeamsChampionshipManager& RunChampionship() {
        auto& data = eng::Assets::CreateData<TeamsChampionshipData>("Champs/Test", "Test");
        data.championshipPoints = {20, 15, 12, 10, 8, 6, 4, 2};
        eng::Entity& carrier = eng::Entity::Create(TeamsChampionshipManager::kCarrierName);
        auto& championship = carrier.AddComponent<TeamsChampionshipManager>();
        championship.teamschampionshipData = &data;
        return championship;
    }

    // Finishing places in the order of cars_: element i belongs to the car that was ranked i + 1.
    // Comparing two results therefore also compares which car got which place.
    std::vector<int> Places() const {
        std::vector<int> places;
        for (const Statistics* car : cars_)
            places.push_back(car->finishedRank);
        return places;
    }

    // Matches a whole recorded entry, so the achievement's name and its value must both be right:
    // "25wins 4" does not match an entry "25wins 8".
    bool Reported(const std::string& call) const {
        const auto& calls = services_->Calls();
        return std::find(calls.begin(), calls.end(), "ReportAchievement " + call) != calls.end();
    }

    eng::FakeGameServices* services_ = nullptr;
    TeamsDrivers* home_ = nullptr;
    TeamsDrivers* away_ = nullptr;
    QuickRaceManager* context_ = nullptr;
    RaceManager* race_ = nullptr;
    // Borrowed pointers in rank order. The index still tells a car's original rank after the
    // places have been drawn.
    std::vector<Statistics*> cars_;
};

TEST_F(PointsTest, PlayerWinsAndTheRestAreShuffledBehindHimOnce) {
    TeamsChampionshipManager& championship = RunChampionship();
    Field("PWHWHWHW");
    cars_[0]->finishedRace = true;
    cars_[7]->knockedOut = true;  // towed in a stoppage: keeps its place and scores nothing
    cars_[7]->finishedRace = true;
    race_->SimulateFinishingPositions();

    const std::vector<int> places = Places();
    EXPECT_EQ(places.front(), 1);
    EXPECT_EQ(places.back(), 8);
    std::vector<int> sorted = places;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(race_->highestFinishedDriverRank, 1);
    // Eight cars less the finisher and the knocked-out one leave six, which share places 2 to 7.
    EXPECT_EQ(race_->simulateDriversPositions.size(), 6u);
    EXPECT_TRUE(race_->resultsSimulated);
    EXPECT_TRUE(LogContains("HIGHEST DRIVERS RANK THAT HAS ACTUALLY FINISHED IS: 1"));
    EXPECT_TRUE(LogContains("SHOWTEAMSCHAMPSPOINTSFORRACECALLED!! AND THERE ARE 8 CARS"));

    const std::vector<int> table = {20, 15, 12, 10, 8, 6, 4, 2};
    int home = 0;
    int away = 0;
    for (const Statistics* car : cars_) {
        SCOPED_TRACE(car->GetEntity().Name());
        // Places start at 1 and the table at index 0, hence the minus one. The knocked-out car
        // holds place 8, worth 2 points, but must get 0.
        const int points = car->knockedOut ? 0 : table[car->finishedRank - 1];
        EXPECT_EQ(car->championshipPoints, points);
        (car->racerDetails.trackCode == "H" ? home : away) += points;
        EXPECT_TRUE(car->finishedRace);
    }
    // The sum leaves out the last entry, as nobody gets the 2 points for place 8: 20 + 15 + 12 +
    // 10 + 8 + 6 + 4 = 75. The shuffle changes how the teams split the 75, not the total.
    EXPECT_EQ(home + away, std::accumulate(table.begin(), table.end() - 1, 0));
    EXPECT_EQ(context_->team1Points, home);
    EXPECT_EQ(context_->team2Points, away);
    EXPECT_EQ(championship.playersTeamPointsForRound, home);
    EXPECT_EQ(championship.opponentTeamPointsForRound, away);
    EXPECT_EQ(race_->teamWins, 1);
    EXPECT_EQ(eng::SaveData::Load<float>("TeamWins"), 1);
    // The values are percentages of each goal after one win: 1 of 25 is 4, 1 of 50 is 2, 1 of 100
    // is 1, and the first-win goal is complete at once.
    for (const char* call : {"firstsuperstockteamswin 100", "25wins 4", "50wins 2", "100wins 1"})
        EXPECT_TRUE(Reported(call)) << call;

    // The results step and the HUD's button may both ask: the second call changes nothing.
    const size_t reports = services_->Calls().size();
    race_->SimulateFinishingPositions();
    EXPECT_EQ(Places(), places);
    EXPECT_EQ(context_->team1Points, home);
    EXPECT_EQ(race_->teamWins, 1);
    // Reported would stay true if an achievement were sent twice, so only the number of calls can
    // show a repeat.
    EXPECT_EQ(services_->Calls().size(), reports);
}

TEST_F(PointsTest, ShuffleDependsOnTheSeedOnly) {
    std::set<std::vector<int>> orders;
    for (const int seed : {1, 2, 3, 1}) {
        Restart();
        // Seeding follows Restart, so whatever the rebuild does to the generator cannot change the
        // order drawn.
        eng::Random::InitState(seed);
        Field("PWHWHWHW");
        cars_[0]->finishedRace = true;
        race_->SimulateFinishingPositions();
        orders.insert(Places());
    }
    // The set drops equal orders. A size of 4 would mean that seed 1 did not repeat itself; below
    // 3, that different seeds gave the same order.
    EXPECT_EQ(orders.size(), 3u) << "three seeds, three orders; the repeated seed repeats";
}

TEST_F(PointsTest, CarsAheadOfTheLastFinisherKeepTheirPlaces) {
    // The leader and a lapped car (rank 4) took the flag; the cars ranked 2 and 3 are still on
    // their last lap ahead of it, the rest are shuffled behind.
    Field("WHWPHWHW");
    cars_[0]->finishedRace = true;
    cars_[3]->finishedRace = true;
    race_->SimulateFinishingPositions();
    const std::vector<int> places = Places();
    EXPECT_EQ(std::vector<int>(places.begin(), places.begin() + 4), (std::vector<int>{1, 2, 3, 4}));
    // This is the largest rank number among the finishers, here the larger of 1 and 4. Places up
    // to it equal the ranks, and only 5 to 8 are drawn, so the rear four are compared as a set.
    EXPECT_EQ(race_->highestFinishedDriverRank, 4);
    EXPECT_EQ(std::set<int>(places.begin() + 4, places.end()), (std::set<int>{5, 6, 7, 8}));
}

TEST_F(PointsTest, PlacesStayAPermutationWhenAKnockedOutCarKeepsAMiddleRank) {
    // Knocked out while third (before the ranking caught up): its kept rank would meet a
    // simulated one.
    Field("PWHWHWHW");
    cars_[0]->finishedRace = true;
    cars_[2]->knockedOut = true;
    cars_[2]->finishedRace = true;
    race_->SimulateFinishingPositions();
    std::vector<int> sorted = Places();
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    // A knocked-out car has finishedRace set as well, yet does not count as a finisher. With the
    // leader at 1 the draw starts at place 2, so a running car can also get 3; the knocked-out car
    // then has to move back to 4 or later.
    EXPECT_GT(cars_[2]->finishedRank, 3) << "a tie goes to the car that was still racing";
}

TEST_F(PointsTest, QuickRaceScoresNothingButCountsTheTeamWin) {
    struct Case {
        const char* what;
        std::string field;
        bool derby;
        bool teamWin;
        // The achievement expected for a first win, or null when the rivals win. Null is tested
        // before Reported is called, because a std::string cannot be built from it.
        const char* first;
    };
    const std::vector<Case> cases = {
        {"a team-mate wins", "HPWWHWHW", false, true, "firstsuperstockteamswin 100"},
        {"a derby team-mate wins", "HPWWHWHW", true, true, "firstderbyteamswin 100"},
        {"the rivals win", "WPHWHWHW", false, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        // Restart has made a new race manager, so the derby flag must be set after it.
        race_->isDemoDerby = c.derby;
        Field(c.field);
        cars_[0]->finishedRace = true;
        cars_[1]->finishedRace = true;
        race_->SimulateFinishingPositions();
        EXPECT_EQ(context_->team1Points, 0);
        EXPECT_EQ(context_->team2Points, 0);
        for (const Statistics* car : cars_)
            EXPECT_EQ(car->championshipPoints, 0);
        // The win goes by the winner's team, not by the player's own place: in "HPWWHWHW" he is
        // second and the counter still rises.
        EXPECT_EQ(race_->teamWins, c.teamWin ? 1 : 0);
        if (c.first != nullptr) {
            EXPECT_TRUE(Reported(c.first));
        }
        EXPECT_EQ(Reported("25wins 4"), c.teamWin);
    }
}

// A stored win counter that is not a finite number would stay so for ever: it counts from 0.
TEST_F(PointsTest, AWinCounterThatIsNotANumberCountsFromZero) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (const float stored : {nan, inf, -inf}) {
        SCOPED_TRACE(stored);
        // The steps of Restart are written out because Restart would wipe the save file after the
        // bad value was stored. The value must be there before SetUp, as the race loads its
        // counters when it is made.
        eng::SaveData::DeleteAll();
        eng::SaveData::Save("TeamWins", stored);
        eng::SaveData::Save("RaceWins", stored);
        eng::Engine::Reset();
        cars_.clear();
        SetUp();
        EXPECT_EQ(race_->teamWins, 0);
        EXPECT_EQ(race_->raceWins, 0);
        EXPECT_TRUE(LogContains(eng::LogLevel::Warning, "\"TeamWins\" holds"));
        Field("PWWWHHHW");
        cars_[0]->finishedRace = true;
        race_->SimulateFinishingPositions();
        // One win counted from 0 stores 1. Adding 1 to a NaN or an infinity gives the same value
        // back, so a counter that kept it could never reach 1.
        EXPECT_EQ(eng::SaveData::Load<float>("TeamWins"), 1);
    }
}

TEST_F(PointsTest, AllocateTeamsPointsNeedsARunningChampionship) {
    context_->team1Points = 40;
    context_->team2Points = 30;
    context_->AllocateTeamsPoints();  // no championship: nothing to do
    TeamsChampionshipManager& championship = RunChampionship();
    context_->AllocateTeamsPoints();
    EXPECT_EQ(championship.playersTeamPointsForRound, 40);
    EXPECT_EQ(championship.opponentTeamPointsForRound, 30);
    // No frame runs between this and the last check, which still reads the championship through
    // its reference.
    eng::Destroy(championship.GetEntity());
    context_->team1Points = 1;
    // If the destroyed championship still counted, this call would replace its 40 with 1.
    context_->AllocateTeamsPoints();
    EXPECT_EQ(championship.playersTeamPointsForRound, 40) << "a destroyed championship is none";
}

TEST_F(PointsTest, FirstChampionshipWinsAndPointsBeyondTheTableScoreNothing) {
    TeamsChampionshipManager& first = RunChampionship();
    eng::Entity& second = eng::Entity::Create(TeamsChampionshipManager::kCarrierName);
    second.AddComponent<TeamsChampionshipManager>();
    EXPECT_EQ(TeamsChampionshipManager::Current(), &first);
    EXPECT_TRUE(second.IsDestroyed());
    EXPECT_EQ(first.GetPointsForPosition(1), 20);
    EXPECT_EQ(first.GetPointsForPosition(8), 2);
    // Place 9 is one past the eight entries and place 0 would be index -1. Both must give 0
    // instead of reading outside the table.
    EXPECT_EQ(first.GetPointsForPosition(9), 0);
    EXPECT_EQ(first.GetPointsForPosition(0), 0);
    EXPECT_TRUE(LogContains(eng::LogLevel::Warning, "finishing rank 0 scores 0"));
}

}  // namespace
}  // namespace Vrek
