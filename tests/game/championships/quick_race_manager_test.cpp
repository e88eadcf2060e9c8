/*
 * Checks the object that carries two teams into a quick race. Each test builds team assets in
 * memory and hands them to CreateQuickRace, which returns a context that refers to those assets
 * until its first frame. That frame replaces them with private copies, stores the derby flag in
 * the player prefs and removes an older context. Tests therefore look at the state on both sides
 * of RunFrames.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/core/entity.h"
#include "engine/storage/player_prefs.h"
#include "engine/testing/engine_test.h"
#include "game/championships/quick_race_manager.h"

namespace Vrek {
namespace {

class QuickRaceTest : public eng::testing::EngineTest {
protected:
    // The asset name serves as the team's key and the display name differs from it, so a mix-up of
    // Name() and teamsName would show. Driver points stay at their default of 0, which a later
    // check relies on.
    TeamsDrivers& MakeTeam(const std::string& asset, bool derby) {
        TeamsDrivers& team = eng::Assets::CreateData<TeamsDrivers>("Teams/" + asset, asset);
        team.teamsName = asset + " display";
        team.demoDerbyTeam = derby;
        team.teamLogo = eng::Texture::Named(asset + "Logo");
        for (int i = 0; i < 4; ++i) {
            TeamsChampionshipRacer racer;
            racer.name = asset + " driver " + std::to_string(i);
            racer.vehicle = &eng::Assets::CreateTemplate("Cars/" + asset + std::to_string(i));
            team.teamschampionshipRacers.push_back(racer);
        }
        return team;
    }

    // Order matters here, since the shuffle changes nothing but the order of the drivers.
    static std::vector<std::string> Names(const TeamsDrivers& team) {
        std::vector<std::string> out;
        for (const auto& racer : team.teamschampionshipRacers)
            out.push_back(racer.name);
        return out;
    }
};

TEST_F(QuickRaceTest, FirstFrameCopiesBothTeamsAndTheCopiesAreTheContextsOwn) {
    TeamsDrivers& home = MakeTeam("Home", false);
    TeamsDrivers& away = MakeTeam("Away", false);
    // Taken before the context exists, so it holds the asset's own order.
    const std::vector<std::string> homeOrder = Names(home);
    QuickRaceManager& context = CreateQuickRace(home, away);
    EXPECT_EQ(context.team1.Get(), &home) << "until the first frame the assets are referenced";

    RunFrames(1);
    ASSERT_TRUE(context.team1);
    ASSERT_TRUE(context.team2);
    // Both teams must be new objects after the first frame; otherwise changes made during a race
    // would reach the shared assets.
    EXPECT_NE(context.team1.Get(), &home);
    EXPECT_NE(context.team2.Get(), &away);
    EXPECT_EQ(context.team1->Name(), "Home") << "the copy keeps the team's key";
    EXPECT_EQ(context.team1->teamsName, "Home display");
    EXPECT_EQ(context.team1->teamLogo, home.teamLogo) << "the logo stays shared";
    EXPECT_EQ(context.team1->teamschampionshipRacers[2].vehicle,
              home.teamschampionshipRacers[2].vehicle)
        << "car templates stay shared";

    // A single shuffle of four drivers can leave them as they were. Ten in a row make it very
    // likely that a change leaking into the asset is seen.
    for (int i = 0; i < 10; ++i)
        context.ShuffleDrivers();
    context.team1->teamschampionshipRacers[0].points = 99;
    EXPECT_EQ(Names(home), homeOrder) << "shuffling the copy leaves the asset's order alone";
    for (const auto& racer : home.teamschampionshipRacers)
        EXPECT_EQ(racer.points, 0);
}

// The rule is the reverse of the championship carrier's: here the newer object stays and the older
// one goes.
TEST_F(QuickRaceTest, NewestContextWinsAndStartsWithNoPoints) {
    TeamsDrivers& a = MakeTeam("A", false);
    TeamsDrivers& b = MakeTeam("B", false);
    TeamsDrivers& c = MakeTeam("C", false);
    QuickRaceManager& first = CreateQuickRace(a, b);
    RunFrames(1);
    // Set to values other than 0, so points carried over into the second context would be noticed.
    first.team1Points = 40;
    first.team2Points = 25;
    const eng::Handle<QuickRaceManager> older = &first;

    QuickRaceManager& second = CreateQuickRace(a, c);
    // The new context is current even before its first frame, while the older carrier still
    // exists.
    EXPECT_EQ(QuickRaceManager::Current(), &second);
    RunFrames(1);
    EXPECT_FALSE(older) << "the older carrier is destroyed";
    EXPECT_EQ(QuickRaceManager::Current(), &second);
    EXPECT_EQ(second.team2->Name(), "C");
    EXPECT_EQ(second.team1Points, 0);
    EXPECT_EQ(second.team2Points, 0);
    // The twelve car templates of the three teams do not add to this count, so the one entity
    // found is the remaining carrier.
    EXPECT_EQ(eng::Entity::FindAllWithTag("Untagged").size(), 1u) << "one carrier is left";
}

TEST_F(QuickRaceTest, DestroyedContextCountsAsNoneAtOnce) {
    QuickRaceManager& context = CreateQuickRace(MakeTeam("A", false), MakeTeam("B", false));
    // No frame runs before the check, so Current() must already skip a context that is waiting to
    // be removed.
    eng::Destroy(context.GetEntity());
    EXPECT_EQ(QuickRaceManager::Current(), nullptr);
}

TEST_F(QuickRaceTest, DemoDerbyIsWrittenFromEitherTeam) {
    struct Case {
        bool homeDerby;
        bool awayDerby;
        int expected;
    };
    for (const Case& c :
         {Case{false, false, 0}, Case{true, false, 1}, Case{false, true, 1}, Case{true, true, 1}}) {
        // 7 is neither expected value, so a context that wrote nothing would fail in all four
        // cases, including the one that expects 0.
        eng::PlayerPrefs::SetInt("DemoDerby", 7);
        // The context of the previous pass is still there; the newer one replaces it, so the value
        // read is from this pass.
        CreateQuickRace(MakeTeam("H", c.homeDerby), MakeTeam("W", c.awayDerby));
        RunFrames(1);
        // Tells a stored 0 apart from a key that is missing.
        ASSERT_TRUE(eng::PlayerPrefs::HasKey("DemoDerby")) << "written, never deleted";
        EXPECT_EQ(eng::PlayerPrefs::GetInt("DemoDerby"), c.expected)
            << c.homeDerby << " " << c.awayDerby;
    }
}

TEST_F(QuickRaceTest, MissingTeamIsLoggedAndLeftEmpty) {
    QuickRaceManager& context = CreateQuickRace(MakeTeam("A", true), MakeTeam("B", false));
    // Cleared before the first frame, so the copy step meets the empty handle.
    context.team2 = nullptr;
    RunFrames(1);
    EXPECT_TRUE(LogContains(eng::LogLevel::Error, "no opponent team"));
    EXPECT_FALSE(context.team2);
    // The remaining team is still evaluated: team 1 is a derby team, so the flag is 1.
    EXPECT_EQ(eng::PlayerPrefs::GetInt("DemoDerby"), 1);
    context.ShuffleDrivers();  // one team missing is not a crash
}

}  // namespace
}  // namespace Vrek
