#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <set>
#include <string>
#include <vector>

#include "content/race/headless_race.h"
#include "engine/core/engine.h"
#include "engine/storage/player_prefs.h"
#include "engine/testing/engine_test.h"

namespace content {
namespace {

constexpr uint32_t kHardRaceSeed = 11;

// Whole quick races headless, every seat driven by the AI, as bench_race runs them.
class HeadlessRaceTest : public eng::testing::EngineTest {
protected:
    HeadlessRaceResult Race(int laps, uint32_t seed) {
        // The result is taken by value before the second reset, so it can still be read once the
        // engine has been torn down.
        eng::testing::ResetEngineForTest(DataDir());
        HeadlessRaceResult result = RunHeadlessRace({"Oval", laps, seed});
        eng::Engine::Reset();
        return result;
    }
};

TEST_F(HeadlessRaceTest, OneSeedOneResultAnotherSeedAnother) {
    const HeadlessRaceResult first = Race(1, 4);
    const HeadlessRaceResult again = Race(1, 4);
    const HeadlessRaceResult other = Race(1, 5);
    ASSERT_TRUE(first.ran) << first.error;
    EXPECT_EQ(FormatResults(first), FormatResults(again));
    EXPECT_EQ(first.simulatedSeconds, again.simulatedSeconds);
    EXPECT_NE(FormatResults(first), FormatResults(other));
}

// A seed whose race brings every car home or to the tow truck: a car that sticks against a wall
// with something ahead of it is never given up, and then the results wait for no one.
TEST_F(HeadlessRaceTest, ThreeLapsToTheResults) {
    // A seed on which the whole field gets home (the cars' damage draws from the same random
    // sequence as the drivers, so the seed that does moves with it).
    const HeadlessRaceResult result = Race(3, 1);
    ASSERT_TRUE(result.ran) << result.error;
    ASSERT_EQ(result.rows.size(), 8u);
    std::vector<int> places;
    int points = 0;
    int earned = 0;
    for (const HeadlessRaceRow& row : result.rows) {
        SCOPED_TRACE(row.name);
        places.push_back(row.place);
        EXPECT_TRUE(row.finished || row.knockedOut) << "every car home or towed";
        EXPECT_LE(row.laps, 3);
        // Places count from 1 and the table from 0, so the winner reads entry 0 and the eighth car
        // entry 7.
        const int table = HeadlessRacePoints()[static_cast<size_t>(row.place - 1)];
        EXPECT_EQ(row.points, row.knockedOut ? 0 : table);
        points += row.points;
        earned += row.knockedOut ? 0 : table;
    }
    EXPECT_EQ(result.rows.front().laps, 3) << "the winner drove every lap";
    std::sort(places.begin(), places.end());
    // Once sorted, the places must be exactly 1 to 8, which rules out shared places as well as
    // gaps.
    EXPECT_EQ(places, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_TRUE(result.everyCarHome);
    EXPECT_EQ(result.homePoints + result.awayPoints, points);
    EXPECT_EQ(points, earned) << "the points are the table's, place by place";
    EXPECT_GT(result.simulatedSeconds, 3 * 10.0) << "three real laps";
}

// The extras in a whole race on the real scene: with the wheels set to come off easily the
// field is dented and smokes, every engine runs up through its gears, nothing turns into a
// number that is not one, and the race runs to its results: the winner drives every lap and no
// car is left on the grid (the AI's pile-ups leave stragglers now and then, whatever the damage).
TEST_F(HeadlessRaceTest, AHardRaceDentsAndSmokesAndRevsThroughTheGears) {
    eng::testing::ResetEngineForTest(DataDir());
    eng::PlayerPrefs::SetInt("WheelDamage", 2);
    const HeadlessRaceResult result = RunHeadlessRace({"Oval", 3, kHardRaceSeed});
    eng::Engine::Reset();
    ASSERT_TRUE(result.ran) << result.error;
    ASSERT_EQ(result.rows.size(), 8u);
    int dented = 0;
    int thirdGear = 0;
    for (const HeadlessRaceRow& row : result.rows) {
        SCOPED_TRACE(row.name);
        EXPECT_TRUE(row.finite);
        EXPECT_TRUE(row.finished || row.knockedOut);
        EXPECT_GE(row.topGear, 2) << "up through the gears";
        EXPECT_GT(row.topRpm, 5000);
        dented += row.dented ? 1 : 0;
        thirdGear += row.topGear >= 3 ? 1 : 0;
        EXPECT_TRUE(row.laps >= 1 || row.knockedOut) << "off the grid or towed";
    }
    EXPECT_EQ(result.rows.front().laps, 3) << FormatResults(result);
    EXPECT_GE(thirdGear, 6) << "most of the field on a lap at speed";
    EXPECT_GE(dented, 4) << FormatExtras(result);
    EXPECT_GT(result.mostSmoke, 0) << "damaged engines smoke";
}

TEST_F(HeadlessRaceTest, UnknownTrackIsRefusedWithTheTrackNames) {
    const HeadlessRaceResult refused = RunHeadlessRace({"Nowhere", 1, 1});
    EXPECT_FALSE(refused.ran);
    EXPECT_NE(refused.error.find("'Nowhere' is not a track"), std::string::npos);
    EXPECT_NE(refused.error.find("OvalNight"), std::string::npos);
}

}  // namespace
}  // namespace content
