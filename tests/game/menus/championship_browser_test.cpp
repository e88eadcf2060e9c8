/*
 * Exercises the championship page of the menu from paging and buying to starting a race, plus the
 * trophy room. The fixture starts the menu, attaches a browser to its championship page and wires
 * in fresh labels and buttons along with the menu's own prompt. Tests then press buttons or call
 * the page's methods and compare what the page shows, the player's currency and the stored prefs.
 * Starting a championship leads on to the carrier entity and the scene loader, so some checks need
 * several frames.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <fmt/core.h>

#include "engine/assets/assets.h"
#include "engine/core/entity.h"
#include "engine/core/scene.h"
#include "engine/storage/player_prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/championships/qel_championship_manager.h"
#include "game/menus/kit/qel_menu_championship_panel.h"
#include "game/menus/kit/trophy_room.h"
#include "game/shell/player_data.h"
#include "game/shell/qel_scene_controller.h"
#include "kit_menu_fixture.h"

namespace Vrek {
namespace {

using Browser = QelMenuChampionshipPanel;

// The kit menu with its championship page: three championships (free and unlocked, 250,000 Cr
// with three rounds, 60,000 Cr with no rounds), two round rows, and the menu's prompt.
class ChampionshipBrowserTest : public testing::KitMenuTest {
protected:
    // Tests set the currency to this value and to one less, to check both sides of the price
    // limit.
    static constexpr int kPrice = 250000;

    // Tests address the championships by index: 0 is free, 1 is priced and locked, and 2 is locked
    // without rounds. Index 1 carries two difficulty flags, so the page has to choose between
    // them.
    void SetUp() override {
        KitMenuTest::SetUp();
        eng::SceneManager::Register("Oval", -1, [](eng::Scene&) {});
        auto& track = eng::Assets::CreateData<QelTrackData>("Tracks/Oval");
        track.scene = "Oval";
        track.trackName = "Oval Raceway";
        championships_.push_back(Championship("FreeChampionship", 0, true, 1));
        championships_.push_back(Championship("DearChampionship", kPrice, false, 3));
        championships_.push_back(Championship("EmptyChampionship", 60000, false, 0));
        championships_[1]->opponentsEasy = true;
        championships_[1]->opponentsHard = true;
    }

    // The asset name is also the prefs key under which the unlock flag is stored. Rounds share one
    // track and differ in laps, 3 for the first and 4 for the second, so a swapped row would be
    // noticed.
    eng::Handle<QelChampionshipData> Championship(const std::string& asset, int price,
                                                  bool unlocked, int rounds) {
        auto& data = eng::Assets::CreateData<QelChampionshipData>("Championships/" + asset);
        data.championshipName = asset + " Champs";
        data.price = price;
        data.unlocked = unlocked;
        for (int r = 0; r < rounds; ++r) {
            data.qelchampionshipRounds.push_back(
                {eng::Assets::Load<QelTrackData>("Tracks/Oval"), RaceType::Circuit, 3 + r});
        }
        data.qelchampionshipRacers.emplace_back(&eng::Assets::CreateTemplate("Cars/" + asset), "",
                                                false);
        return &data;
    }

    // The placeholder text separates a label the page left untouched from one it emptied.
    static eng::Handle<eng::Text> Label(eng::Entity& page, const std::string& name) {
        return &eng::Entity::Create(name, page.GetTransform()).AddComponent<eng::Text>("authored");
    }
    static eng::Handle<eng::Button> Press(eng::Entity& page, const std::string& name) {
        return &eng::Entity::Create(name, page.GetTransform()).AddComponent<eng::Button>();
    }

    // The kit menu started, then its championship page, made inactive as the scene holds it.
    Browser& Open() {
        MenuManager& menu = Start();
        eng::Entity& page = *menu.championshipSelectPanel;
        // The page stays hidden while the browser's list and handles are filled in;
        // ChampionshipSelect shows it afterwards. Shown earlier, it could set itself up with empty
        // handles.
        page.SetActive(false);
        Browser& browser = page.AddComponent<Browser>();
        browser.championships = championships_;
        // Two rows against three rounds in the second championship: the page must stop at the last
        // row.
        for (int r = 0; r < 2; ++r) {
            browser.roundInformation.push_back({Label(page, fmt::format("Number{}", r)),
                                                Label(page, fmt::format("Track{}", r)),
                                                Label(page, fmt::format("Laps{}", r))});
        }
        browser.championshipName = Label(page, "Name");
        browser.difficulty = Label(page, "Difficulty");
        browser.itemPrice = Label(page, "Price");
        browser.locked =
            &eng::Entity::Create("Lock", page.GetTransform()).AddComponent<eng::Image>();
        browser.nextChampionshipButton = Press(page, "Next");
        browser.previousChampionshipButton = Press(page, "Previous");
        browser.startChampionship = Press(page, "Start");
        browser.buyChampionship = Press(page, "Buy");
        browser.previousPanel = menu.mainPanel;
        // The prompt belongs to the menu and is shared with the page, so tests reach it through
        // MenuManager::instance.
        browser.promptPanel = menu.promptPanel;
        browser.promptTitle = menu.promptTitle;
        browser.promptText = menu.promptText;
        browser.accept = menu.accept;
        browser.cancel = menu.cancel;
        // Closed at the start, so a prompt found open later was opened by the page.
        menu.promptPanel->SetActive(false);
        menu.ChampionshipSelect();
        RunFrames(1);
        return browser;
    }

    // Reads the button entity's own active flag, so the result does not depend on whether the page
    // around it is visible.
    static bool ButtonShown(const eng::Handle<eng::Button>& button) {
        return button->GetEntity().ActiveSelf();
    }
    // What the page shows: name, difficulty, price, lock, round rows, buttons.
    static std::string Page(const Browser& page) {
        std::string rows;
        for (const auto& row : page.roundInformation) {
            rows += fmt::format("[{} {} {}]", row.roundNumber->GetText(), row.trackName->GetText(),
                                row.lapsNumber->GetText());
        }
        return fmt::format("{} | {} | {} | lock {} | {} | prev {} next {} start {} buy {}",
                           page.championshipName->GetText(), page.difficulty->GetText(),
                           page.itemPrice->GetText(), page.locked->IsEnabled(), rows,
                           ButtonShown(page.previousChampionshipButton),
                           ButtonShown(page.nextChampionshipButton),
                           ButtonShown(page.startChampionship), ButtonShown(page.buyChampionship));
    }

    std::vector<eng::Handle<QelChampionshipData>> championships_;
};

TEST_F(ChampionshipBrowserTest, PagingShowsEachChampionshipAndStopsAtBothEnds) {
    Browser& page = Open();
    // The free championship has no difficulty flag, so the placeholder remains, while price and
    // second row are emptied.
    EXPECT_EQ(Page(page),
              "FreeChampionship Champs | authored |  | lock false | [Round 1 Oval Raceway 3][  ] | "
              "prev false next true start true buy false");
    // At index 0 a step back is ignored, where -1 would index outside the list.
    page.AddChampionship(-1);
    EXPECT_EQ(page.championshipIndex, 0);
    // Goes through the button instead of the method, which also checks that the page has connected
    // its click.
    page.nextChampionshipButton->OnClick().Invoke();
    EXPECT_EQ(Page(page),
              "DearChampionship Champs | Hard | 250,000 Cr | lock true | [Round 1 Oval Raceway 3]"
              "[Round 2 Oval Raceway 4] | prev true next true start false buy true")
        << "three rounds on two rows; easy and hard set: Hard";
    // From index 1, a step of 5 would land on 6; it is held at the last index, 2.
    page.AddChampionship(5);
    EXPECT_EQ(page.championshipIndex, 2);
    EXPECT_EQ(Page(page),
              "EmptyChampionship Champs | Hard | 60,000 Cr | lock true | [  ][  ] | "
              "prev true next false start false buy true")
        << "no flag set: the difficulty text stays";
    page.AddChampionship(1);
    EXPECT_EQ(page.championshipIndex, 2);
}

// Pressing buy only opens the prompt. The payment happens on accepting it, and repeated accepts
// must not pay again.
TEST_F(ChampionshipBrowserTest, TheExactPriceBuysItOnceAndTheFlagIsStored) {
    Browser& page = Open();
    page.AddChampionship(1);
    // One credit short, so the press must not even open the prompt.
    PlayerData::currency = kPrice - 1;
    page.buyChampionship->OnClick().Invoke();
    EXPECT_FALSE(MenuManager::instance->promptPanel->ActiveSelf()) << "short of credits: nothing";

    PlayerData::currency = kPrice;
    page.buyChampionship->OnClick().Invoke();
    ASSERT_TRUE(MenuManager::instance->promptPanel->ActiveSelf());
    EXPECT_EQ(MenuManager::instance->promptTitle->GetText(), "CONFIRM ACTION");
    EXPECT_EQ(MenuManager::instance->promptText->GetText(),
              "Do you really want to purchase this Championship?");
    EXPECT_TRUE(MenuManager::instance->cancel->GetEntity().ActiveSelf());
    MenuManager::instance->accept->OnClick().Invoke();
    // The second click and the direct call come after the purchase is done. If one of them paid
    // again, the currency would drop from 0 to -250,000.
    MenuManager::instance->accept->OnClick().Invoke();
    page.AcceptPrompt();
    EXPECT_EQ(PlayerData::currency, 0) << "paid once";
    // The flag and the new balance are in the prefs right after the purchase, without a separate
    // save by the test.
    EXPECT_EQ(eng::PlayerPrefs::GetInt("DearChampionship"), 1);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("Currency"), 0);
    EXPECT_FALSE(MenuManager::instance->promptPanel->ActiveSelf());
    // The page updates in place: start is shown, and the price and lock disappear without paging
    // away and back.
    EXPECT_TRUE(ButtonShown(page.startChampionship));
    EXPECT_EQ(page.itemPrice->GetText(), "");
    EXPECT_FALSE(page.locked->IsEnabled());
}

TEST_F(ChampionshipBrowserTest, AStoredFlagUnlocksAtSetUpAndABoughtOneIsSavedWithTheMenu) {
    // The flags have to be stored before Open, because the page reads them while it sets up.
    eng::PlayerPrefs::SetInt("EmptyChampionship", 1);
    eng::PlayerPrefs::SetInt("DearChampionship", 2);  // only 1 counts
    Open();
    EXPECT_TRUE(championships_[2]->unlocked);
    EXPECT_FALSE(championships_[1]->unlocked);
    // The free championship is unlocked by its data and the test stored no flag for it, so the 1
    // read below comes from this save.
    MenuManager::instance->LocalSave();
    EXPECT_EQ(eng::PlayerPrefs::GetInt("FreeChampionship"), 1)
        << "the menu's save stores every unlocked championship";
}

TEST_F(ChampionshipBrowserTest, StartMakesTheCarrierAndLoadsRoundOneOrRefuses) {
    Browser& page = Open();
    page.AddChampionship(2);
    // Unlocked by hand, so the refusal can only be due to the missing rounds and not to the lock.
    championships_[2]->unlocked = true;
    page.StartChampionship();
    EXPECT_EQ(QelChampionshipManager::Current(), nullptr);
    EXPECT_TRUE(LogContains(eng::LogLevel::Error, "has no rounds; it is not started"));
    page.AddChampionship(-1);
    page.StartChampionship();
    EXPECT_TRUE(LogContains(eng::LogLevel::Error, "is locked; it is not started"));

    // Index 0 could be started, but there is no loader yet. The carrier must not stay behind, or a
    // later race would take it for a running championship.
    page.AddChampionship(-1);
    page.StartChampionship();
    EXPECT_TRUE(LogContains(eng::LogLevel::Warning, QelSceneController::kNoLoaderWarning));
    EXPECT_EQ(QelChampionshipManager::Current(), nullptr) << "no carrier left for the next race";

    // A leftover carrier goes before the new one.
    const eng::Handle<eng::Entity> leftover = &eng::Entity::Create("Championship");
    leftover->AddComponent<QelChampionshipManager>().qelchampionshipData = championships_[1];
    // Created only now, because the step above needed the loader to be absent.
    eng::Entity::Create("Loader").AddComponent<QelSceneController>();
    page.startChampionship->OnClick().Invoke();
    // A second start while the page is leaving must do nothing; the count at the end would reveal
    // another carrier.
    page.StartChampionship();
    QelChampionshipManager* running = QelChampionshipManager::Current();
    ASSERT_NE(running, nullptr);
    EXPECT_EQ(running->qelchampionshipData, championships_[0]);
    // Starting also stores which car the player drives, here the first of the menu's vehicles.
    EXPECT_EQ(eng::PlayerPrefs::GetString("PlayerVehicle"),
              MenuManager::instance->menuVehicles[0].resourceName);
    page.BuyChampionship();
    EXPECT_FALSE(MenuManager::instance->promptPanel->ActiveSelf()) << "ignored once leaving";
    RunFrames(3);
    EXPECT_EQ(eng::SceneManager::ActiveSceneName(), "Oval");
    EXPECT_FALSE(leftover);
    // The carrier made in the menu has come along into the race scene, and the leftover is gone.
    EXPECT_EQ(eng::Entity::FindObjectsOfType<QelChampionshipManager>().size(), 1u)
        << "one carrier, started once";
}

// Leaves from index 1, where a price and the lock are showing, so the empty label and disabled
// lock prove that Back clears them.
TEST_F(ChampionshipBrowserTest, BackReturnsToThePreviousPanel) {
    Browser& page = Open();
    page.AddChampionship(1);
    page.Back();
    EXPECT_FALSE(page.GetEntity().ActiveSelf());
    EXPECT_TRUE(MenuManager::instance->mainPanel->ActiveSelf());
    EXPECT_EQ(page.itemPrice->GetText(), "");
    EXPECT_FALSE(page.locked->IsEnabled());
}

TEST_F(ChampionshipBrowserTest, TheTrophyRoomShowsExactlyTheTitlesWon) {
    eng::PlayerPrefs::SetInt("NZGPChamps", 1);
    // Any value other than 1 must count as not won, so a plain test for non-zero would wrongly
    // show this trophy.
    eng::PlayerPrefs::SetInt("RotoruaChamps", 2);
    eng::Entity& room = eng::Entity::Create("TrophyRoom");
    // Inactive until the trophies are assigned, so the room does not evaluate the flags with empty
    // handles.
    room.SetActive(false);
    TrophyRoom& trophies = room.AddComponent<TrophyRoom>();
    // Pointers to members let one loop fill and check all eleven trophies. A trophy added to the
    // room has to be added here too, or it goes unchecked.
    std::vector<eng::Handle<eng::Entity> TrophyRoom::*> fields = {
        &TrophyRoom::rotoruaChampsTrophy,     &TrophyRoom::kihikihiChampsTrophy,
        &TrophyRoom::palmyChampsTrophy,       &TrophyRoom::wanganuiChampsTrophy,
        &TrophyRoom::gisborneChampsTrophy,    &TrophyRoom::wellingtonChampsTrophy,
        &TrophyRoom::northIslandChampsTrophy, &TrophyRoom::nzGrandPrixTrophy,
        &TrophyRoom::world240sTrophy,         &TrophyRoom::global248sTrophy,
        &TrophyRoom::nzChampsTrophy};
    for (auto field : fields)
        trophies.*field = &eng::Entity::Create("Trophy");
    room.SetActive(true);
    RunFrames(1);
    for (auto field : fields) {
        // Exactly one trophy may be active, the one for the flag stored as 1; the other ten must
        // have been hidden.
        EXPECT_EQ((trophies.*field)->ActiveSelf(), field == &TrophyRoom::nzGrandPrixTrophy)
            << "a flag of 2 counts as not won";
    }
}

}  // namespace
}  // namespace Vrek
