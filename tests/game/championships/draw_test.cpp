/*
 * Checks how a championship's sixteen teams are dealt into four groups, and when the deal happens.
 * Most tests adjust the fixture's data, call CreateManager and read the groups, the group numbers
 * and the team records the manager holds. The draw takes its numbers from the engine's global
 * random sequence, so replaying a seed predicts it. Two small components play a menu and a freshly
 * loaded scene, and hand what they saw back through a static list. Where a test needs managers one
 * after another, it destroys the old one and runs a frame first, because a manager created beside
 * a living one destroys its own object.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "engine/core/random.h"
#include "game/common/shuffle.h"
#include "tests/game/championships/championship_fixture.h"

namespace Vrek {
namespace {

using DrawTest = testing::ChampionshipTest;

// Position of a team asset in the championship's list.
int AssetIndex(const TeamsChampionshipData& data, const TeamsChampionshipTeams& team) {
    const auto& teams = data.teamschampionshipTeams;
    // A team missing from the list gives the list's size, one past the last valid index.
    return static_cast<int>(std::find(teams.begin(), teams.end(), team.team) - teams.begin());
}

// On every seed: four to a group in the asset's order, dealt by one backward shuffle of the
// group numbers (fifteen draws, [0, 16) down to [0, 2), and not one more), one player's team.
TEST_F(DrawTest, EverySeedDealsFourToAGroupInTheAssetsOrder) {
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        SCOPED_TRACE(seed);
        eng::Random::InitState(seed);
        // Entry i is the group number of the asset's team i. If entry 5 ends up as 2 after the
        // shuffle, the sixth team belongs to Groups()[2].
        std::array<int, 16> expected{0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3};
        ShuffleArray(expected);
        // The number that follows the shuffle marks how far the random sequence has moved. One
        // draw more or fewer in the manager would give a different number below.
        const int nextDraw = eng::Random::Range(0, 1 << 30);

        // Rewinds the sequence so that the manager draws the same numbers as the shuffle above.
        eng::Random::InitState(seed);
        TeamsChampionshipManager& manager = CreateManager("T7");
        EXPECT_EQ(eng::Random::Range(0, 1 << 30), nextDraw) << "fifteen draws, no more";
        EXPECT_EQ(manager.groupsIndex, expected);
        int players = 0;
        const auto groups = manager.Groups();
        for (size_t g = 0; g < 4; ++g) {
            const TeamsChampionshipTeamsList& group = *groups[g];
            ASSERT_EQ(group.size(), 4u);
            for (size_t p = 0; p < group.size(); ++p) {
                const int index = AssetIndex(*data_, *group[p]);
                EXPECT_EQ(expected[static_cast<size_t>(index)], static_cast<int>(g));
                // The strict comparison also rules out the same team appearing twice in a group.
                if (p > 0) {
                    EXPECT_LT(AssetIndex(*data_, *group[p - 1]), index) << "asset order";
                }
                players += group[p]->isPlayer;
                EXPECT_EQ(group[p]->isPlayer, group[p]->team->Name() == "T7");
            }
        }
        EXPECT_EQ(players, 1);
        ASSERT_EQ(manager.teamschampionshipTeams.size(), 16u);
        // The shuffle moves group numbers only, so the flat list still matches the asset entry by
        // entry.
        for (size_t i = 0; i < 16; ++i)
            EXPECT_EQ(manager.teamschampionshipTeams[i]->team, data_->teamschampionshipTeams[i]);
        eng::Destroy(manager.GetEntity());
        RunFrames(1);
    }
}

// Reads the groups as a scene that wakes sees them.
struct GroupsProbe : eng::Component {
    // Static because the probe is created inside the scene's loader, where the test holds no
    // pointer to it.
    static inline std::vector<size_t> seen;
    void Awake() override {
        const TeamsChampionshipManager* manager = TeamsChampionshipManager::Current();
        for (const auto* group : manager->Groups())
            seen.push_back(group->size());
    }
};

// Creates the championship from a frame's update, as a menu button does, and asks for a scene
// in the same frame.
struct MenuStandIn : eng::Component {
    eng::Handle<TeamsChampionshipData> data;
    bool async = false;
    void Update() override {
        // The data doubles as the trigger: nothing happens until the test sets it, and clearing it
        // below keeps later frames from creating another manager or loading again.
        if (!data) return;
        eng::Entity& carrier = eng::Entity::Create(TeamsChampionshipManager::kCarrierName);
        // The data arrives only after AddComponent has returned, so the draw cannot rely on it
        // during that call.
        carrier.AddComponent<TeamsChampionshipManager>().teamschampionshipData = data;
        if (async)
            eng::SceneManager::LoadSceneAsync("Probe");
        else
            eng::SceneManager::LoadScene("Probe");
        data = nullptr;
    }
};

TEST_F(DrawTest, IsDoneBeforeASceneAskedForInTheCreationFrameWakes) {
    eng::SceneManager::Register(
        "Probe", -1, [](eng::Scene&) { eng::Entity::Create("Probe").AddComponent<GroupsProbe>(); });
    // The manager comes from the menu here and not from CreateManager, so the test stores the
    // team's name itself.
    eng::PlayerPrefs::SetString("PlayerTeam", "T1");
    for (const bool async : {false, true}) {
        SCOPED_TRACE(async ? "asynchronous load" : "direct load");
        GroupsProbe::seen.clear();
        auto& menu = eng::Entity::Create("Menu").AddComponent<MenuStandIn>();
        menu.data = data_;
        menu.async = async;
        RunFrames(4);
        // Comparing the whole list also catches a probe that woke twice, which would leave eight
        // entries.
        EXPECT_EQ(GroupsProbe::seen, (std::vector<size_t>{4, 4, 4, 4}));
        eng::Destroy(TeamsChampionshipManager::Current()->GetEntity());
        RunFrames(1);
    }
}

TEST_F(DrawTest, ASecondManagerChangesNothing) {
    TeamsChampionshipManager& first = CreateManager();
    // The copy holds pointers to the records, so the comparison below is by identity: equal teams
    // dealt into new records would not pass.
    const TeamsChampionshipTeamsList group1 = first.teamsGroup1;
    const auto groupsIndex = first.groupsIndex;

    eng::Entity& other = eng::Entity::Create(TeamsChampionshipManager::kCarrierName);
    auto& second = other.AddComponent<TeamsChampionshipManager>();
    second.teamschampionshipData = data_;
    // The handle turns false once its entity is gone, whereas the reference would dangle.
    const eng::Handle<eng::Entity> otherHandle = &other;
    RunFrames(2);
    EXPECT_FALSE(otherHandle) << "the later copy destroys its own object";
    EXPECT_EQ(TeamsChampionshipManager::Current(), &first);
    EXPECT_EQ(first.teamsGroup1, group1) << "the same records, not a second draw";
    EXPECT_EQ(first.groupsIndex, groupsIndex);
    EXPECT_EQ(eng::Log::Count(eng::LogLevel::Error), 0);
}

TEST_F(DrawTest, ItsLinesCopiedFlagsAndTheAssetsOwnRacerLists) {
    data_->opponentsHard = true;
    data_->extremeDifficulty = true;
    TeamsChampionshipManager& manager = CreateManager("T3");
    EXPECT_TRUE(manager.opponentsHard);
    EXPECT_TRUE(manager.isExtremeDifficulty);
    EXPECT_FALSE(manager.opponentsEasy);
    EXPECT_EQ(manager.roundIndex, 0);
    EXPECT_TRUE(manager.teamschampionshipRacers.empty());
    const TeamsChampionshipTeams& team = *manager.teamsGroup2[1];
    EXPECT_TRUE(LogContains(
        fmt::format("THIS TEAMS WAS ADDED TO GROUP 2: {} (TeamsDrivers)", team.team->Name())));
    int lines = 0;
    // Searching backwards from position 0 can match only at the start of the text, so this counts
    // the lines that begin with the phrase.
    for (const auto& entry : eng::Log::Captured())
        lines += entry.text.rfind("THIS TEAMS WAS ADDED TO GROUP ", 0) == 0;
    EXPECT_EQ(lines, 16);

    ASSERT_TRUE(team.teamsRacers.IsAssetsList());
    // The record is const, yet its racers can be written, because they are the asset's own list
    // and not part of the record.
    team.teamsRacers[2].finishPos = 6;
    EXPECT_EQ(team.team->teamschampionshipRacers[2].finishPos, 6)
        << "a place written into a drawn team lands on the asset in memory";
    EXPECT_EQ(manager.teamschampionshipTeams[static_cast<size_t>(AssetIndex(*data_, team))].get(),
              &team)
        << "the draw's list and the groups share the record";
}

TEST_F(DrawTest, NoTeamOfThatNameMarksNoPlayer) {
    TeamsChampionshipManager& manager = CreateManager("Nobody");
    for (const auto& team : manager.teamschampionshipTeams)
        EXPECT_FALSE(team->isPlayer);
    // Callers have to expect null here, since an unknown name still gives a complete draw.
    EXPECT_EQ(manager.PlayersTeam(), nullptr);
}

// A championship that cannot be played is not drawn, and says why.
TEST_F(DrawTest, AChampionshipThatCannotBePlayedIsNotDrawn) {
    // Repeating the first team makes seventeen entries, one more than the four groups of four can
    // take.
    data_->teamschampionshipTeams.push_back(data_->teamschampionshipTeams[0]);
    TeamsChampionshipManager& manager = CreateManager();
    EXPECT_TRUE(LogContains(eng::LogLevel::Error, "'Test Champs' cannot be drawn: teams: 17"));
    for (const auto* group : manager.Groups())
        EXPECT_TRUE(group->empty());
}

}  // namespace
}  // namespace Vrek
