#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/championships/winners_circle.h"
#include "tests/content/championships/hub_fixture.h"

namespace content::testing {
namespace {

using Vrek::WinnersCircle;

class WinnersCircleTest : public HubTest {
protected:
    WinnersCircle& LoadCeremony() {
        eng::SceneManager::LoadScene("WinnersCircle");
        EXPECT_TRUE(InScene("WinnersCircle"));
        RunFrames(2);
        return *eng::Entity::Find("WinnersCircle")->GetComponent<WinnersCircle>();
    }

    // The names of the shipped championships of both classes.
    static std::vector<std::string> ShippedNames() {
        std::vector<std::string> names;
        for (const auto* folder : {"Championships/Superstock", "Championships/Derby"}) {
            for (const auto& data : eng::Assets::LoadAll<Vrek::TeamsChampionshipData>(folder))
                names.push_back(data->championshipName);
        }
        return names;
    }
};

// Each shipped championship has its title and its venue; a name outside the table, or one with
// other capitals, has neither.
TEST_F(WinnersCircleTest, EachTitleNameHasItsVenue) {
    const std::vector<std::string> names = ShippedNames();
    EXPECT_EQ(names.size(), 30u);
    for (const std::string& name : names) {
        EXPECT_NE(TeamsChampionshipsUI::TitleAchievement(name), "") << name;
        EXPECT_NE(WinnersCircle::VenueOf(name), nullptr) << name;
    }
    const struct {
        const char* name;
        WinnersCircle::Venue venue;
    } kCases[] = {{"Teams Nationals", &WinnersCircle::waikaraka},
                  {"NZ Derby Champs", &WinnersCircle::palmerstonNorth},
                  {"Paradise Valley Champs", &WinnersCircle::rotorua},
                  {"River & Sea Derby Champs", &WinnersCircle::wanganui},
                  {"Top Of The South Champs", &WinnersCircle::nelson},
                  {"teams nationals", nullptr},
                  {"Teams Nationals ", nullptr},
                  {"Gold Cup", nullptr},
                  {"", nullptr}};
    for (const auto& c : kCases)
        EXPECT_EQ(WinnersCircle::VenueOf(c.name), c.venue) << "'" << c.name << "'";
    EXPECT_EQ(TeamsChampionshipsUI::TitleAchievement("Teams Nationals"), "nationalssschamps");
    EXPECT_EQ(TeamsChampionshipsUI::TitleAchievement("Paradise Valley Champs"), "rotoruasschamps");
    EXPECT_EQ(TeamsChampionshipsUI::TitleAchievement("paradise valley champs"), "");
}

// The ceremony of a won "Teams Nationals" for the player's team: that venue alone, the team's
// four cars on the four spots and every other car hidden; the camera glides to its marker.
TEST_F(WinnersCircleTest, TheWinnersCarsStandOnThePodiumAtTheirVenue) {
    eng::SaveData::Save<std::string>(Key::kWonName, "Teams Nationals");
    WinnersCircle& ceremony = LoadCeremony();
    EXPECT_EQ(ceremony.championshipWon, "Teams Nationals");
    EXPECT_EQ(ceremony.playersTeam, team_);
    for (const auto venue :
         {&WinnersCircle::gisborne, &WinnersCircle::huntly, &WinnersCircle::kihikihi,
          &WinnersCircle::meeanee, &WinnersCircle::nelson, &WinnersCircle::palmerstonNorth,
          &WinnersCircle::rotorua, &WinnersCircle::waikaraka, &WinnersCircle::wanganui,
          &WinnersCircle::wellington})
        EXPECT_EQ((ceremony.*venue)->ActiveSelf(), venue == &WinnersCircle::waikaraka);
    EXPECT_EQ(ceremony.menuTeams.size(), 32u);
    int shown = 0;
    for (const WinnersCircle::MenuTeams& team : ceremony.menuTeams) {
        const bool winner = team.teamData->Name() == team_;
        for (size_t j = 0; j < team.teamsVehicles.size(); ++j) {
            const eng::Transform& car = *team.teamsVehicles[j];
            EXPECT_EQ(car.GetEntity().ActiveSelf(), winner);
            if (!winner) continue;
            ++shown;
            EXPECT_LT((car.Position() - ceremony.vehiclePositions[j]->Position()).Magnitude(),
                      1e-4f);
        }
    }
    EXPECT_EQ(shown, 4);
    EXPECT_TRUE(LogContains("PLAYERS TEAM: " + team_));
    EXPECT_TRUE(LogContains("MENUTEAM: 0 IS: "));

    RunSeconds(12);
    const eng::Transform& camera = ceremony.mainCamera->GetTransform();
    EXPECT_LT((camera.Position() - ceremony.mainMenuCameraPosition->Position()).Magnitude(), 0.01f);
    for (const auto& entry : eng::Log::Captured())
        EXPECT_NE(entry.level, eng::LogLevel::Error) << entry.text;
}

// What the scene lacks is read up to the shorter list: fewer podium spots than cars, no team of
// the player's (the first team's cars then), no venue name, a camera speed of 0.
TEST_F(WinnersCircleTest, ShortListsAndOddValuesAreReadSafely) {
    eng::PlayerPrefs::SetString("PlayerTeam", "NoSuchTeam");
    WinnersCircle& ceremony = LoadCeremony();
    EXPECT_EQ(ceremony.championshipWon, "");
    EXPECT_FALSE(ceremony.waikaraka->ActiveSelf());
    EXPECT_TRUE(ceremony.menuTeams[0].teamsVehicles[0]->GetEntity().ActiveSelf());
    ceremony.vehiclePositions.resize(2);
    ceremony.menuTeams[0].teamsVehicles.resize(3);
    ceremony.LoadTeamsVehicles();
    ceremony.moveSpeed = 0;
    RunFrames(1);
    EXPECT_EQ(ceremony.mainCamera->GetTransform().Position(),
              ceremony.mainMenuCameraPosition->Position())
        << "no speed: on the marker at once";
}

// Back to the menu: the trophy index goes to the wallet, no key of the finished championship is
// left, the count of titles stays, the carrier goes, and a second press loads nothing more.
TEST_F(WinnersCircleTest, BackToTheMenuEndsTheChampionshipOnce) {
    AddLoader();
    TeamsChampionshipManager& manager = NewManager();
    manager.NextRound();
    eng::SaveData::Save(Key::kIndex, 7);
    eng::SaveData::Save<std::string>(Key::kWonName, "Huntly Champs");
    eng::SaveData::Save(Key::kNumberTeamsChampsWins, 4.0f);
    PlayerInfo::SetChampionshipReward(20000, "Kihikihi Champs", true, false);
    WinnersCircle& ceremony = LoadCeremony();
    eng::Log::ClearCaptured();
    ceremony.BackToMainMenu();
    ceremony.BackToMainMenu();
    EXPECT_EQ(PlayerInfo::championshipTrophyIndex, 7);
    for (const std::string_view key : Key::kWonChampionshipDeletes)
        EXPECT_FALSE(eng::SaveData::Exists(key)) << key;
    EXPECT_EQ(eng::SaveData::Load<float>(Key::kNumberTeamsChampsWins), 4.0f);
    EXPECT_TRUE(LogContains("DELETED CHAMPIONSHIPTEAM 1"));
    const auto loads =
        std::count_if(eng::Log::Captured().begin(), eng::Log::Captured().end(),
                      [](const auto& e) { return e.text == "Loading scene 'MainMenu25'"; });
    EXPECT_EQ(loads, 1);
    ASSERT_TRUE(InScene("MainMenu25"));
    EXPECT_EQ(TeamsChampionshipManager::Current(), nullptr);
    PlayerInfo::ResetState();
    PlayerInfo::LoadPendingRewards();
    EXPECT_EQ(PlayerInfo::championshipTrophyIndex, 7) << "the index is on disk with the prize";
    EXPECT_TRUE(PlayerInfo::wonTrophy);
}

}  // namespace
}  // namespace content::testing
