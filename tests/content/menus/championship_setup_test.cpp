/*
 * Drives the main menu through its buttons and methods and checks how a championship is started,
 * continued, refused or begun anew. The tests compare three places that have to agree: the save
 * data, the player preferences and the carrier, an entity whose TeamsChampionshipManager takes the
 * championship into the hub scene. SaveAChampionship produces a saved state by running a carrier
 * past its first round and destroying it, so each test starts without one. Where a start or
 * continue succeeds, the test waits for the hub and looks at the carrier there.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "content/race/team_assets.h"
#include "content/scenes/game_scenes.h"
#include "engine/core/entity.h"
#include "engine/core/scene.h"
#include "engine/storage/player_prefs.h"
#include "engine/storage/save_data.h"
#include "engine/testing/engine_test.h"
#include "engine/testing/ui_driver.h"
#include "engine/ui/text.h"
#include "game/championships/championship_keys.h"
#include "game/championships/teams_championship_manager.h"
#include "game/menus/main_menu.h"
#include "game/shell/player_info.h"
#include "game/shell/qel_scene_controller.h"

namespace content {
namespace {

namespace Key = Vrek::ChampionshipKeys;
using Vrek::MainMenu;
using Vrek::TeamsChampionshipManager;
using State = MainMenu::State;

// The menu scene as the game builds it, with a scene loader kept beside it.
class ChampionshipSetupTest : public eng::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        PlayerInfo::ResetState();
        RegisterGameScenes();
        // The pointer is kept because tests ask the loader whether a load is running, and one
        // destroys it to see the menu refuse.
        loader_ = &eng::Entity::Create("SceneLoader").AddComponent<Vrek::QelSceneController>();
        ASSERT_TRUE(eng::SceneManager::LoadScene("MainMenu25"));
        RunFrames(2);
        // Menu() dereferences the instance unchecked, so a scene without the menu has to stop the
        // test here.
        ASSERT_NE(MainMenu::instance.Get(), nullptr);
    }

    static MainMenu& Menu() { return *MainMenu::instance; }

    // Paths are given below MenuCanvas. The frame after the click lets the menu react before the
    // next press or check; the result tells whether the click worked.
    bool Press(const std::string& path) {
        const bool clicked = eng::testing::Click("MenuCanvas/" + path);
        RunFrames(1);
        return clicked;
    }

    static int Carriers() {
        int count = 0;
        for (const TeamsChampionshipManager* manager :
             eng::Entity::FindObjectsOfType<TeamsChampionshipManager>()) {
            // A destroyed manager may still be found for a while, so it is left out and the count
            // can be taken right after a start.
            if (!manager->IsDestroyed()) ++count;
        }
        return count;
    }

    // A championship saved after its first round, as the hub leaves it: the class's team
    // `teamIndex` with its second car, championship `index` of the class.
    void SaveAChampionship(bool derby, int index, int teamIndex) {
        const auto& teams = derby ? Menu().derbyTeams : Menu().menuTeams;
        const std::string team = teams[static_cast<size_t>(teamIndex)].teamData->Name();
        eng::PlayerPrefs::SetString("PlayerTeam", team);
        eng::SaveData::Save<std::string>(Key::kTeam, team);
        eng::SaveData::Save<std::string>(Key::kVehicle, TeamCarName(team, 1));
        eng::SaveData::Save(Key::kIndex, index);
        // The keys not saved above, such as the class and the team groups, are left to a real
        // manager, so the save has the form the game itself writes.
        auto& manager = eng::Entity::Create(TeamsChampionshipManager::kCarrierName)
                            .AddComponent<TeamsChampionshipManager>();
        manager.teamschampionshipData =
            (derby ? Menu().derbyChampionshipsData
                   : Menu().championshipsData)[static_cast<size_t>(index)];
        manager.isDerbyChamps = derby;
        RunFrames(1);
        // Set after the manager's first frame. With one round complete, NextRound moves on to
        // round index 1, which the derby test finds again after continuing.
        manager.roundsComplete = 1;
        ASSERT_TRUE(manager.NextRound());
        eng::Destroy(manager.GetEntity());
        // A different team in the preferences makes the restore visible: continuing has to bring
        // the saved one back.
        eng::PlayerPrefs::SetString("PlayerTeam", "SomeOtherTeam");
        RunFrames(1);
    }

    Vrek::QelSceneController* loader_ = nullptr;
};

// A saved championship routes every way in to the continue screen; starting over deletes the ten
// progress keys and nothing else, and the class choice opens again.
TEST_F(ChampionshipSetupTest, ASavedChampionshipOpensTheContinueScreen) {
    SaveAChampionship(false, 0, 9);
    // This key and the next are records beyond the current championship, so they must outlive the
    // deletion below.
    eng::SaveData::Save(Key::kNumberTeamsChampsWins, 2.0f);
    eng::SaveData::Save<std::string>(Key::kWonName, "Huntly Champs");
    for (const auto& enter : std::vector<std::function<void()>>{
             [] { Menu().ChooseChampClass(); }, [] { Menu().ChooseSSChamps(); },
             [] { Menu().ChooseDerbyChamps(); }}) {
        // Reset before each entry, since the state left by the one before would let an entry that
        // does nothing pass.
        Menu().state = State::Main;
        enter();
        EXPECT_EQ(Menu().state, State::ChampionshipInProgress);
    }
    ASSERT_TRUE(Press("ContinueChampionshipPanel/Card/New"));
    EXPECT_EQ(Menu().state, State::ChooseChampsClass);
    for (const std::string_view key : Key::kNewChampionshipDeletes)
        EXPECT_FALSE(eng::SaveData::Exists(key)) << key;
    // The literal is wrapped because a braced list in a range for needs elements of one type.
    for (const std::string_view key : {Key::kTeam, Key::kVehicle, Key::kIndex, Key::kWonName,
                                       Key::kNumberTeamsChampsWins, std::string_view("Currency")})
        EXPECT_TRUE(eng::SaveData::Exists(key)) << key;
    // Pins the length, as the loop over the list would pass for a list of any size.
    EXPECT_EQ(Key::kNewChampionshipDeletes.size(), 10u);
    EXPECT_TRUE(LogContains("DELETED CHAMPIONSHIPTEAM 2"));
    Menu().state = State::Main;
    Menu().ChooseChampClass();
    EXPECT_EQ(Menu().state, State::ChooseChampsClass);
}

// A new championship from the menu's screens: one carrier with the chosen championship, the
// choice saved, the hub loading; a second press and a carrier left from before change nothing of
// that. A locked championship is refused whatever button asked.
TEST_F(ChampionshipSetupTest, StartingMakesOneCarrierWithTheChosenChampionship) {
    ASSERT_TRUE(Press("MainPanel/Buttons/Championship"));
    ASSERT_TRUE(Press("ChooseChampsClassPanel/Classes/Superstock"));
    ASSERT_TRUE(Press("ChampionshipTeamSelectPanel/Bar/Next"));
    const eng::Entity* name = eng::Entity::Find("MenuCanvas");
    const eng::Transform* label = name->GetTransform().Find("ChampionshipTeamSelectPanel/Bar/Name");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetEntity().GetComponent<eng::Text>()->GetText(),
              Menu().menuTeams[10].teamData->Name())
        << "the team's name beside its logo";
    ASSERT_TRUE(Press("ChampionshipTeamSelectPanel/Bar/Select"));
    ASSERT_TRUE(Press("ChampionshipVehicleSelectPanel/Bar/Choose"));
    ASSERT_EQ(Menu().state, State::ChampionshipSelect);
    const std::string team =
        Menu().menuTeams[static_cast<size_t>(Menu().teamsIndex)].teamData->Name();
    EXPECT_EQ(eng::SaveData::Load<std::string>(Key::kTeam), team);

    // Set directly, without the screen's buttons, so the refusal has to come from
    // StartChampionship itself.
    Menu().championshipIndex = 1;
    Menu().StartChampionship();
    EXPECT_EQ(Carriers(), 0) << "championship 1 is locked";
    EXPECT_TRUE(LogContains(eng::LogLevel::Warning, "is locked"));

    // The leftover carrier holds championship 2 and the new start uses 0, so the two can be told
    // apart by their data.
    auto& stale = eng::Entity::Create(TeamsChampionshipManager::kCarrierName)
                      .AddComponent<TeamsChampionshipManager>();
    stale.teamschampionshipData = Menu().championshipsData[2];
    RunFrames(1);
    Menu().championshipIndex = 0;
    ASSERT_TRUE(Press("ChampionshipSelectPanel/Bar/Start"));
    // Called while the load begun by the button is still running; it must not make a second
    // carrier.
    Menu().StartChampionship();
    EXPECT_EQ(Carriers(), 1) << "the stale one destroyed, one made";
    TeamsChampionshipManager* manager = TeamsChampionshipManager::Current();
    ASSERT_NE(manager, nullptr);
    EXPECT_NE(manager, &stale);
    EXPECT_EQ(manager->teamschampionshipData.Get(), Menu().championshipsData[0].Get());
    EXPECT_FALSE(manager->isDerbyChamps);
    // The default of -1 tells a missing key from a saved index of 0.
    EXPECT_EQ(eng::SaveData::Load<int>(Key::kIndex, -1), 0);
    EXPECT_EQ(eng::PlayerPrefs::GetString("PlayerVehicle"), TeamCarName(team, Menu().vehicleIndex));
    EXPECT_TRUE(loader_->IsLoading());
    ASSERT_TRUE(RunUntil(
        [] { return eng::SceneManager::ActiveSceneName() == "ChampionshipScreen25"; }, 600));
    RunFrames(1);
    // Fetched again after the scene change, to show that the carrier came along and still knows
    // the player's team.
    manager = TeamsChampionshipManager::Current();
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(manager->PlayersTeam(), nullptr);
    EXPECT_EQ(manager->PlayersTeam()->team->Name(), team);
}

// A derby championship is continued as saved, whatever class the menu shows: its entry of the
// derby list, its team and car back in the preferences, the continue key for the hub.
TEST_F(ChampionshipSetupTest, ADerbyChampionshipIsContinuedAsSaved) {
    SaveAChampionship(true, 3, 2);
    const std::string team = Menu().derbyTeams[2].teamData->Name();
    const auto* championship = Menu().derbyChampionshipsData[3].Get();
    // The menu is set to the other class, so the derby championship can only come from the save.
    Menu().choseDerbyTeams = false;
    Menu().ChooseChampClass();
    ASSERT_TRUE(Press("ContinueChampionshipPanel/Card/Continue"));
    // A second press during the load must leave a single carrier, as with starting.
    ASSERT_TRUE(Press("ContinueChampionshipPanel/Card/Continue"));
    EXPECT_EQ(Carriers(), 1);
    TeamsChampionshipManager* manager = TeamsChampionshipManager::Current();
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(manager->isDerbyChamps);
    EXPECT_EQ(manager->teamschampionshipData.Get(), championship);
    EXPECT_EQ(eng::PlayerPrefs::GetString("PlayerTeam"), team);
    EXPECT_EQ(eng::PlayerPrefs::GetString("PlayerVehicle"), TeamCarName(team, 1));
    EXPECT_TRUE(eng::SaveData::Load<bool>(Key::kFirstTimeContinue));
    ASSERT_TRUE(RunUntil(
        [] { return eng::SceneManager::ActiveSceneName() == "ChampionshipScreen25"; }, 600));
    // Gives the hub time to use the continue key and delete it, so that a later visit is not taken
    // for a fresh continue.
    RunFrames(3 * 60);
    EXPECT_EQ(TeamsChampionshipManager::Current()->roundIndex, 1);
    EXPECT_FALSE(eng::SaveData::Exists(Key::kFirstTimeContinue));
}

// Damaged saves are refused before anything is written: the prompt says so, no carrier is made,
// the file stays as it was. Without a scene loader nothing is deleted or made either.
TEST_F(ChampionshipSetupTest, DamagedSavesAndAMissingLoaderAreRefused) {
    // Each entry breaks one thing in a valid save, so a refusal can be put down to that alone.
    // With 15 championships the last index is 14, which makes 15 the first one past the end.
    const struct {
        const char* name;
        std::function<void()> damage;
    } kDamages[] = {
        {"no team", [] { eng::SaveData::DeleteKey(Key::kTeam); }},
        {"no class", [] { eng::SaveData::DeleteKey(Key::kIsDerby); }},
        {"an index past the list", [] { eng::SaveData::Save(Key::kIndex, 15); }},
        {"a car the game does not have",
         [] { eng::SaveData::Save<std::string>(Key::kVehicle, "Nope_1"); }},
        {"groups that cannot be read", [] { eng::SaveData::Save(Key::kTeamsGroups[2], 3); }},
        {"a team of another save", [] { eng::SaveData::Save<std::string>(Key::kTeam, "Kings"); }},
    };
    for (const auto& damage : kDamages) {
        SCOPED_TRACE(damage.name);
        // Clears what the previous case damaged before a whole save is built again.
        eng::SaveData::DeleteAll();
        SaveAChampionship(false, 0, 9);
        damage.damage();
        // Read after the damage, so a difference later can only come from ContinueChampionship.
        const std::vector<uint8_t> before = eng::SaveData::ReadAllBytes();
        Menu().state = State::ChampionshipInProgress;
        Menu().ContinueChampionship();
        EXPECT_EQ(Carriers(), 0);
        EXPECT_TRUE(Menu().promptPanel->ActiveSelf());
        EXPECT_EQ(Menu().promptTitle->GetText(), "CANNOT CONTINUE");
        EXPECT_EQ(eng::SaveData::ReadAllBytes(), before);
        EXPECT_FALSE(loader_->IsLoading());
        // Closed so that the next case cannot pass on a prompt that was already open.
        Menu().ClosePromptPanel();
    }

    eng::SaveData::DeleteAll();
    // The save is whole this time, which leaves the missing loader as the reason for the refusal.
    SaveAChampionship(false, 0, 9);
    eng::Destroy(loader_->GetEntity());
    RunFrames(1);
    const std::vector<uint8_t> before = eng::SaveData::ReadAllBytes();
    Menu().ContinueChampionship();
    Menu().championshipIndex = 0;
    Menu().StartChampionship();
    // Covers both calls above: neither continuing nor starting may make a carrier that no scene
    // load would take along.
    EXPECT_EQ(Carriers(), 0);
    EXPECT_EQ(eng::SaveData::ReadAllBytes(), before) << "nothing deleted";
    EXPECT_TRUE(LogContains(eng::LogLevel::Warning, "SceneLoader was not found"));
}

}  // namespace
}  // namespace content
