#include <gtest/gtest.h>

#include <cerrno>
#include <memory>
#include <string>
#include <vector>

#include <fmt/core.h>

#include "engine/platform/fake_game_services.h"
#include "engine/storage/durable_file.h"
#include "engine/storage/save_data.h"
#include "engine/testing/ui_driver.h"
#include "game/menus/main_menu.h"
#include "game/shell/zekro_game_services.h"
#include "tests/game/menus/menu_fixture.h"

namespace Vrek::testing {
namespace {

// The menu with a scripted, signed-in game service, so its reports can be read.
class ProgressTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        auto services = std::make_unique<eng::FakeGameServices>();
        services_ = services.get();
        eng::GameServices::Install(std::move(services));
        Zekro_GameServices::IsAuthenticated = true;
    }

    std::vector<std::string> Reports() const {
        std::vector<std::string> reports;
        for (const std::string& call : services_->Calls()) {
            if (call.rfind("ReportAchievement ", 0) == 0) reports.push_back(call.substr(18));
        }
        return reports;
    }

    static void Accept(const MainMenu& menu) { menu.accept->OnClick().Invoke(); }

    eng::FakeGameServices* services_ = nullptr;
};

// Every screen that sells something, with the balance just covering the price, one short, on a
// screen that sells nothing, and with the screen changed under the prompt.
TEST_F(ProgressTest, PurchasesAsATable) {
    struct Case {
        const char* name;
        State state;
        int balance;
        bool changeScreen;  // the state changes while the prompt is open
        const char* title;  // "" for no prompt
        bool bought;
        std::vector<std::string> reports;
    };
    const std::vector<Case> cases = {
        {"team, balance equal to the price",
         State::TeamSelect,
         25000,
         false,
         "CONFIRM ACTION",
         true,
         {"collectcollectcollect 10", "unlock 100"}},
        {"championship team",
         State::ChampionshipTeamSelect,
         30000,
         false,
         "CONFIRM ACTION",
         true,
         {"collectcollectcollect 10", "unlock 100"}},
        {"track", State::TrackSelect, 40000, false, "CONFIRM ACTION", true, {"unlock 100"}},
        {"championship",
         State::ChampionshipSelect,
         60000,
         false,
         "CONFIRM ACTION",
         true,
         {"unlock 100"}},
        {"team, one short", State::TeamSelect, 24999, false, "NOT ENOUGH CREDITS", false, {}},
        {"derby championship", State::ChampionshipDerbySelect, 999999, false, "", false, {}},
        {"screen changed under the prompt",
         State::TrackSelect,
         40000,
         true,
         "CONFIRM ACTION",
         false,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::SaveData::DeleteAll();
        MainMenu& menu = BuildMenu();
        menu.menuTeams[9].unlocked = false;
        menu.menuTracks[1].unlocked = false;
        menu.championshipsData[1]->unlocked = false;
        menu.derbyChampionshipsData[1]->unlocked = false;
        RunFrames(1);
        PlayerInfo::currency = c.balance;
        menu.teamsIndex = 9;
        menu.trackIndex = 1;
        menu.championshipIndex = 1;
        menu.state = c.state;
        const size_t reportsBefore = Reports().size();
        menu.Buy();
        EXPECT_EQ(menu.promptPanel->ActiveSelf(), *c.title != '\0');
        if (*c.title != '\0') {
            EXPECT_EQ(menu.promptTitle->GetText(), c.title);
            const bool poor = std::string(c.title) == "NOT ENOUGH CREDITS";
            EXPECT_EQ(menu.cancel->GetEntity().ActiveSelf(), !poor) << "only its close when poor";
        }
        if (c.changeScreen) menu.state = State::Main;
        Accept(menu);
        Accept(menu);  // a double accept pays once
        EXPECT_FALSE(menu.promptPanel->ActiveSelf());
        const int price = c.state == State::TrackSelect          ? 40000
                          : c.state == State::ChampionshipSelect ? 60000
                                                                 : 25000;
        EXPECT_EQ(PlayerInfo::currency, c.bought ? c.balance - price : c.balance);
        const bool team = c.state == State::TeamSelect || c.state == State::ChampionshipTeamSelect;
        const std::string key = team                            ? "SS9"
                                : c.state == State::TrackSelect ? "TrackB Raceway"
                                                                : "Cup1";
        EXPECT_EQ(eng::SaveData::Load<int>(key, 0), c.bought ? 1 : 0);
        if (c.bought) {
            EXPECT_EQ(eng::SaveData::Load<int>("Currency"), PlayerInfo::currency);
            EXPECT_EQ(eng::SaveData::Load<float>("NumberTeamsUnlocked", 0), team ? 1.0f : 0.0f);
        }
        const std::vector<std::string> reports = Reports();
        EXPECT_EQ(std::vector<std::string>(reports.begin() + static_cast<long>(reportsBefore),
                                           reports.end()),
                  c.reports);
        eng::Destroy(menu.GetEntity());
        RunFrames(1);
    }
}

// What is already unlocked is not sold, and the prompt keeps the screens under it waiting.
TEST_F(ProgressTest, NothingUnlockedIsSoldAndThePromptIsModal) {
    MainMenu& menu = StartMenu();
    menu.state = State::TeamSelect;
    menu.Buy();
    EXPECT_FALSE(menu.promptPanel->ActiveSelf()) << "the team is unlocked";
    menu.menuTeams[9].unlocked = false;
    menu.Buy();
    ASSERT_TRUE(menu.promptPanel->ActiveSelf());
    menu.NextArrow();
    menu.Back();
    EXPECT_FALSE(menu.promptPanel->ActiveSelf()) << "back over the prompt is its cancel";
    EXPECT_EQ(menu.state, State::TeamSelect);
    EXPECT_EQ(PlayerInfo::currency, 100000);
}

// A purchase that cannot be written is told, and kept in memory for the next write.
TEST_F(ProgressTest, APurchaseThatCannotBeWrittenIsTold) {
    MainMenu& menu = BuildMenu();
    menu.menuTracks[1].unlocked = false;
    RunFrames(1);
    menu.state = State::TrackSelect;
    menu.trackIndex = 1;
    menu.Buy();
    eng::SetWriteErrorForTesting(ENOSPC);
    Accept(menu);
    eng::SetWriteErrorForTesting(std::nullopt);
    EXPECT_TRUE(menu.promptPanel->ActiveSelf());
    EXPECT_EQ(menu.promptTitle->GetText(), "NOT SAVED YET");
    EXPECT_TRUE(menu.menuTracks[1].unlocked);
    EXPECT_FALSE(menu.cancel->GetEntity().ActiveSelf());
    Accept(menu);
    EXPECT_FALSE(menu.promptPanel->ActiveSelf());
    eng::SaveData::Save("Other", 1);  // the next write takes the purchase along
    eng::SaveData::Reset();
    EXPECT_EQ(eng::SaveData::Load<int>("TrackB Raceway", 0), 1);
    EXPECT_EQ(eng::SaveData::Load<int>("Currency"), 60000);
}

// A title's prize: the overlay says what was won, and its button pays once, unlocks the next
// championship, stores the trophy and clears the prize, all in one write.
TEST_F(ProgressTest, WinningsArePaidOnceWithTheirUnlockAndTrophy) {
    PlayerInfo::SetChampionshipReward(25000, "Derby Cup2", true, true);
    PlayerInfo::SetChampionshipTrophyIndex(3);
    MainMenu& menu = BuildMenu();
    AddChampionship(menu, "Cup3", false);
    menu.derbyChampionshipsData[2]->unlocked = false;
    RunFrames(1);
    EXPECT_TRUE(menu.winningPanel->ActiveSelf());
    EXPECT_EQ(menu.winningCredits->GetText(), "You've Won 25000 Credits!");
    EXPECT_EQ(menu.winningChampionship->GetText(), "You've Unlocked Derby Cup2!");
    menu.CloseWinningPanel();
    menu.CloseWinningPanel();
    EXPECT_FALSE(menu.winningPanel->ActiveSelf());
    EXPECT_EQ(PlayerInfo::currency, 125000);
    EXPECT_EQ(eng::SaveData::Load<int>("Currency"), 125000);
    EXPECT_TRUE(menu.derbyChampionshipsData[2]->unlocked) << "a derby title unlocks a derby one";
    EXPECT_EQ(eng::SaveData::Load<int>("Derby Cup2", 0), 1);
    EXPECT_TRUE(menu.derbyChampionshipsData[3]->trophyWon);
    EXPECT_EQ(eng::SaveData::Load<int>("DerbyTrophy3", 0), 1);
    EXPECT_TRUE(menu.derbyTrophies[3]->ActiveSelf());
    EXPECT_FALSE(menu.derbyTrophies[0]->ActiveSelf());
    EXPECT_FALSE(menu.NZSuperstockTrophies[3]->ActiveSelf()) << "the derby cabinet's";
    EXPECT_FALSE(PlayerInfo::HasPendingRewards());
    EXPECT_FALSE(eng::SaveData::Exists(PlayerInfo::kPendingRewardKey));
}

// The overlay opens for any part of a prize, also without credits; the texts say only what is
// there; a trophy index outside its list stores nothing.
TEST_F(ProgressTest, APrizeWithoutCreditsIsCollectedAndABadTrophyIndexRefused) {
    PlayerInfo::SetChampionshipReward(0, "", true, false);
    PlayerInfo::SetChampionshipTrophyIndex(3);  // three championships: 0 to 2
    MainMenu& menu = StartMenu();
    EXPECT_TRUE(menu.winningPanel->ActiveSelf());
    EXPECT_EQ(menu.winningCredits->GetText(), "");
    EXPECT_EQ(menu.winningChampionship->GetText(), "");
    menu.CloseWinningPanel();
    EXPECT_FALSE(eng::SaveData::Exists("SSTrophy3"));
    EXPECT_TRUE(LogContains(eng::LogLevel::Error, "index 3 is outside"));
    EXPECT_FALSE(PlayerInfo::HasPendingRewards());
    EXPECT_EQ(PlayerInfo::currency, 100000);
}

// The trophy of the fourteenth title unlocks the fifteenth championship at the next start, in
// each class; a list too short for it is left alone.
TEST_F(ProgressTest, TheFourteenthTrophyUnlocksTheFifteenthChampionship) {
    eng::SaveData::Save("SSTrophy13", 1);
    eng::SaveData::Save("DerbyTrophy13", 1);
    MainMenu& menu = BuildMenu();
    for (int i = kChampionships; i < 15; ++i)
        AddChampionship(menu, fmt::format("Cup{}", i), false);
    RunFrames(1);
    EXPECT_TRUE(menu.championshipsData[13]->trophyWon);
    EXPECT_TRUE(menu.NZSuperstockTrophies[13]->ActiveSelf());
    EXPECT_TRUE(menu.championshipsData[14]->unlocked);
    EXPECT_TRUE(menu.derbyChampionshipsData[14]->unlocked);
    EXPECT_EQ(eng::SaveData::Load<int>("Cup14", 0), 1);
    EXPECT_EQ(eng::SaveData::Load<int>("Derby Cup14", 0), 1);
    EXPECT_FALSE(menu.championshipsData[12]->unlocked);

    eng::Destroy(menu.GetEntity());
    RunFrames(1);
    MainMenu& shorter = StartMenu();  // three championships
    EXPECT_FALSE(shorter.championshipsData[2]->unlocked);
}

// The locked line names the previous championship; the first has none to name.
TEST_F(ProgressTest, TheLockedLineNamesTheChampionshipBefore) {
    MainMenu& menu = BuildMenu();
    for (int i = kChampionships; i < 6; ++i)
        AddChampionship(menu, fmt::format("Cup{}", i), false);
    menu.championshipsData[0]->unlocked = false;
    RunFrames(1);
    menu.state = State::ChampionshipSelect;
    menu.championshipIndex = 5;
    RunFrames(1);
    EXPECT_EQ(menu.championshipLockedText->GetText(), "Win Cup4 To Unlock This Championship!");
    menu.championshipIndex = 0;
    RunFrames(1);
    EXPECT_EQ(menu.championshipLockedText->GetText(), "");
    for (const auto& entry : eng::Log::Captured())
        EXPECT_NE(entry.level, eng::LogLevel::Error) << entry.text;
}

// Unlocks are stored once and read back; a cloud restore keeps what this run unlocked and writes
// it into the restored file, and trophies shown stay shown.
TEST_F(ProgressTest, UnlocksSurviveARestartAndARestore) {
    MainMenu& menu = BuildMenu();
    menu.menuTracks[1].unlocked = false;
    RunFrames(1);
    EXPECT_EQ(eng::SaveData::Load<int>("TrackA Raceway", 0), 1) << "free from the start";
    EXPECT_FALSE(eng::SaveData::Exists("TrackB Raceway"));
    menu.menuTracks[1].unlocked = true;  // bought in this run
    menu.championshipsData[1]->trophyWon = true;
    menu.ShowTrophies();

    const std::vector<uint8_t> restored = [] {
        eng::SaveData::Save("Currency", 777);
        return eng::SaveData::ReadAllBytes();
    }();
    eng::SaveData::DeleteAll();
    ASSERT_TRUE(eng::SaveData::WriteAllBytes(restored));
    menu.ReloadAfterRestore();
    EXPECT_EQ(PlayerInfo::currency, 777);
    EXPECT_TRUE(menu.menuTracks[1].unlocked);
    EXPECT_EQ(eng::SaveData::Load<int>("TrackB Raceway", 0), 1);
    EXPECT_TRUE(menu.NZSuperstockTrophies[1]->ActiveSelf());

    eng::Destroy(menu.GetEntity());
    RunFrames(1);
    eng::SaveData::Reset();
    MainMenu& again = BuildMenu();
    again.menuTracks[1].unlocked = false;
    RunFrames(1);
    EXPECT_TRUE(again.menuTracks[1].unlocked) << "read back from the file";
}

}  // namespace
}  // namespace Vrek::testing
