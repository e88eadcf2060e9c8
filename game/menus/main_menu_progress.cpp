/*
 * Handles what the player owns and wins: purchases, stored unlocks, trophies and the payout of
 * winnings. A purchase runs from Buy, which notes a PendingPurchase and opens the prompt, through
 * the button wired by RewirePrompt to AcceptPrompt, which checks it all again before taking
 * credits. Unlocks are stored under the item's name, trophies under a prefix and list position.
 * Changes that belong together are staged in one SaveBatch; memory changes first and keeps the
 * change if the commit fails. After a purchase or payout, TellNotSaved then reuses the prompt to
 * say so.
 */
#include <fmt/core.h>

#include "engine/core/log.h"
#include "engine/storage/save_batch.h"
#include "engine/storage/save_data.h"
#include "game/common/widget_helpers.h"
#include "game/menus/main_menu.h"
#include "game/menus/menu_keys.h"
#include "game/shell/player_info.h"
#include "game/shell/zekro_game_services.h"

namespace Vrek {

using widgets::SetText;
using widgets::Show;

namespace {

using Championships = std::vector<eng::Handle<TeamsChampionshipData>>;

// Marks both an unlocked item and a won trophy; a stored value other than this one counts as
// neither.
constexpr int kUnlockedFlag = 1;
// The trophy rule: the fourteenth title of a list unlocks its fifteenth championship.
constexpr size_t kRuleTrophy = 13;
// Both positions count from zero, so a list needs at least 15 entries before the rule can apply.
constexpr size_t kRuleUnlock = 14;

struct PromptTexts {
    std::string_view poor;
    std::string_view confirm;
};

// An item other than "track" or "championship" gets the team wording, so a new kind of purchase
// needs its own branch here.
PromptTexts TextsFor(std::string_view item) {
    if (item == "track") {
        return {"Sorry, you do not have enough credits to purchase this track",
                "Do you really want to purchase this track?"};
    }
    if (item == "championship") {
        return {"Sorry, you do not have enough credits to purchase this championship",
                "Do you really want to purchase this championship?"};
    }
    return {"Sorry, you do not have enough credits to purchase this team",
            "Do you really want to purchase this team?"};
}

// Exists is asked first, so an item that was never stored reads as locked and Load is not called
// for it.
bool StoredUnlocked(std::string_view key) {
    return eng::SaveData::Exists(key) && eng::SaveData::Load<int>(key) == kUnlockedFlag;
}

// The flag is written only where it is not on disk yet, so a start rewrites nothing.
void KeepUnlocked(eng::SaveBatch& batch, std::string_view key, bool& unlocked) {
    // Either side can unlock, and nothing here locks again. Unlocked in memory but not stored: the
    // flag is staged. Stored but locked in memory: memory is set. Neither: the item stays locked.
    const bool stored = StoredUnlocked(key);
    if (unlocked && !stored) batch.Save(key, kUnlockedFlag);
    unlocked = unlocked || stored;
}

// The third derby trophy, index 2, gives "DerbyTrophy2". The key holds a position and no name, so
// reordering a championship list would hand stored trophies to other championships.
std::string TrophyKey(bool derby, size_t index) {
    return fmt::format("{}{}", derby ? "DerbyTrophy" : "SSTrophy", index);
}

}  // namespace

// Buy does nothing while this is true, so a purchase waiting in the prompt is not replaced by
// another one.
bool MainMenu::OverlayShown() const {
    return (promptPanel && promptPanel->ActiveSelf()) ||
           (winningPanel && winningPanel->ActiveSelf());
}

// --- Purchases -----------------------------------------------------------------------------------

std::optional<MainMenu::PurchaseItem> MainMenu::ItemOf(const PendingPurchase& purchase) {
    // The pending purchase holds an index and no pointer, so the item is looked up afresh each
    // time. The result points at the live unlocked flag, and writing through it unlocks the entry
    // in the menu's own list.
    switch (purchase.item) {
        case Purchase::Team: {
            // The class comes from the purchase, not from choseDerbyTeams as it stands now, so the
            // index is used with the list it was taken from.
            auto& teams = purchase.derby ? derbyTeams : menuTeams;
            MenuTeams* team =
                Entry(teams, purchase.index, purchase.derby ? "derbyTeams" : "menuTeams");
            // The team's name doubles as its save key, so a team without data cannot be sold.
            if (team == nullptr || !team->teamData) return std::nullopt;
            return PurchaseItem{team->teamData->Name(), team->price, &team->unlocked};
        }
        case Purchase::Track: {
            MenuTrack* track = Entry(menuTracks, purchase.index, "menuTracks");
            if (track == nullptr) return std::nullopt;
            return PurchaseItem{track->name, track->price, &track->unlocked};
        }
        case Purchase::Championship: {
            auto* entry = Entry(championshipsData, purchase.index, "championshipsData");
            TeamsChampionshipData* championship = entry != nullptr ? entry->Get() : nullptr;
            if (championship == nullptr) return std::nullopt;
            return PurchaseItem{championship->championshipName, championship->price,
                                &championship->unlocked};
        }
        case Purchase::Nothing:
            break;
    }
    return std::nullopt;
}

// Opens the prompt for the entry selected on the current screen; credits are not touched until
// AcceptPrompt.
void MainMenu::Buy() {
    ButtonSFX();
    if (OverlayShown()) return;
    // The state goes along so that AcceptPrompt can tell whether the menu has moved to another
    // screen since.
    PendingPurchase purchase{Purchase::Nothing, state, choseDerbyTeams, 0};
    std::string_view what;
    switch (state) {
        case State::TeamSelect:
        case State::ChampionshipTeamSelect:
            purchase.item = Purchase::Team;
            purchase.index = teamsIndex;
            what = "team";
            break;
        case State::TrackSelect:
            purchase.item = Purchase::Track;
            purchase.index = trackIndex;
            what = "track";
            break;
        case State::ChampionshipSelect:
            purchase.item = Purchase::Championship;
            purchase.index = championshipIndex;
            what = "championship";
            break;
        default:
            return;  // the derby championships and every other screen sell nothing
    }
    const std::optional<PurchaseItem> item = ItemOf(purchase);
    // What is already unlocked is not sold again, whichever button asked.
    if (!item || *item->unlocked) return;
    // Exact credits are enough: with a price of 5000, a balance of 5000 can buy and 4999 cannot.
    const bool canBuy = PlayerInfo::currency >= item->price;
    // With too few credits nothing is left pending, so an accept from an earlier prompt cannot go
    // through either.
    pendingPurchase_ = canBuy ? purchase : PendingPurchase{};
    RewirePrompt(canBuy);
    const PromptTexts texts = TextsFor(what);
    CreatePromptPanel(canBuy ? "CONFIRM ACTION" : "NOT ENOUGH CREDITS",
                      canBuy ? texts.confirm : texts.poor);
}

// The same two buttons serve a question and a notice. With canBuy, accept buys and cancel closes;
// without it, accept just closes and cancel is hidden.
void MainMenu::RewirePrompt(bool canBuy) {
    // The listeners hold a handle and look the menu up at each click, so a click that finds no
    // menu does nothing.
    const eng::Handle<MainMenu> self(this);
    if (accept) {
        // Listeners add up, so without this a button wired at several openings would run its
        // action several times on one click.
        accept->OnClick().RemoveAllListeners();
        accept->OnClick().AddListener([self, canBuy] {
            if (MainMenu* menu = self.Get())
                canBuy ? menu->AcceptPrompt() : menu->ClosePromptPanel();
        });
    }
    if (cancel) {
        cancel->GetEntity().SetActive(canBuy);
        cancel->OnClick().RemoveAllListeners();
        if (canBuy) {
            cancel->OnClick().AddListener([self] {
                if (MainMenu* menu = self.Get()) menu->ClosePromptPanel();
            });
        }
    }
}

// Sets texts and visibility but not the buttons, so RewirePrompt has to run first or they keep the
// previous prompt's actions.
void MainMenu::CreatePromptPanel(std::string_view title, std::string_view prompt) {
    SetText(promptTitle, title);
    SetText(promptText, prompt);
    Show(promptPanel, true);
}

// Forgets the pending purchase too, so closing the prompt cancels it for good.
void MainMenu::ClosePromptPanel() {
    pendingPurchase_ = {};
    Show(promptPanel, false);
    UpdateUI();
}

void MainMenu::AcceptPrompt() {
    // The purchase the prompt was opened for, once: a second accept finds nothing pending.
    const PendingPurchase purchase = std::exchange(pendingPurchase_, {});
    const std::optional<PurchaseItem> item =
        purchase.state == state ? ItemOf(purchase) : std::nullopt;
    // Checked again because the balance, the lock or the screen may have changed while the prompt
    // was open. The empty item is tested first, as the other tests read through it.
    if (!item || *item->unlocked || PlayerInfo::currency < item->price) {
        // A repeated accept has nothing pending, so it closes the prompt without a warning.
        if (purchase.item != Purchase::Nothing)
            eng::Log::Warning(
                "Main menu: nothing was bought; the prompt no longer matches a "
                "locked item the credits cover");
        ClosePromptPanel();
        return;
    }
    eng::SaveBatch batch;
    // Staged together with the unlock flag, so a single commit covers both the credits spent and
    // the item bought.
    PlayerInfo::DeductCurrency(item->price, batch);
    *item->unlocked = true;
    batch.Save(item->key, kUnlockedFlag);
    const bool team = purchase.item == Purchase::Team;
    if (team) {
        numberTeamsUnlocked += 1;
        batch.Save(MenuKeys::kNumberTeamsUnlocked, numberTeamsUnlocked);
    }
    const bool saved = batch.Commit();
    if (team) {
        // The count is scaled by ten: a numberTeamsUnlocked of 3 reports 30.
        Zekro_GameServices::ReportAchievement("collectcollectcollect",
                                              static_cast<double>(numberTeamsUnlocked * 10));
    }
    Zekro_GameServices::ReportAchievement("unlock", 100);
    UpdateUI();
    ClosePromptPanel();
    // Comes after ClosePromptPanel because the notice uses the same panel and would otherwise be
    // closed at once.
    if (!saved) TellNotSaved("The purchase");
}

void MainMenu::TellNotSaved(std::string_view what) {
    RewirePrompt(false);
    CreatePromptPanel("NOT SAVED YET",
                      fmt::format("{} could not be written to disk. It is kept while the game "
                                  "runs and saved with the next write that succeeds.",
                                  what));
}

// --- Unlocks and trophies ------------------------------------------------------------------------

void MainMenu::CheckForUnlockedVehiclesAndTracks() {
    eng::SaveBatch batch;
    // Goes over pointers to the lists, so KeepUnlocked changes the menu's own teams and not
    // copies.
    for (auto* teams : {&menuTeams, &derbyTeams}) {
        for (MenuTeams& team : *teams) {
            if (team.teamData) KeepUnlocked(batch, team.teamData->Name(), team.unlocked);
        }
    }
    for (MenuTrack& track : menuTracks)
        KeepUnlocked(batch, track.name, track.unlocked);
    for (const Championships* list : {&championshipsData, &derbyChampionshipsData}) {
        // The list is const, but the championships behind its handles are not, so their flags can
        // still be set.
        for (const auto& championship : *list) {
            if (championship)
                KeepUnlocked(batch, championship->championshipName, championship->unlocked);
        }
    }
    if (batch.Size() > 0) batch.Commit();
}

void MainMenu::LoadTrophies() {
    for (const bool derby : {false, true}) {
        const Championships& list = derby ? derbyChampionshipsData : championshipsData;
        for (size_t i = 0; i < list.size(); ++i) {
            // A missing key loads as 0. The loop sets trophyWon and does not clear it.
            if (list[i] && eng::SaveData::Load<int>(TrophyKey(derby, i), 0) == kUnlockedFlag)
                list[i]->trophyWon = true;
        }
    }
}

void MainMenu::ShowTrophies() {
    for (const bool derby : {false, true}) {
        const Championships& list = derby ? derbyChampionshipsData : championshipsData;
        const auto& trophies = derby ? derbyTrophies : NZSuperstockTrophies;
        // Trophies and championships are paired by position and the shorter list ends the loop:
        // with 12 trophies and 15 championships, the last 3 have nothing to show.
        for (size_t i = 0; i < trophies.size() && i < list.size(); ++i)
            Show(trophies[i], list[i] && list[i]->trophyWon);
    }
}

// Deals with championships, whatever its name says. It reads trophyWon, so LoadTrophies has to run
// first for titles won in earlier sessions to count.
void MainMenu::NewTracksCheckUnlocked() {
    eng::SaveBatch batch;
    for (const Championships* list : {&championshipsData, &derbyChampionshipsData}) {
        // A list too short for the rule has no championship for it to unlock.
        if (list->size() <= kRuleUnlock) continue;
        const auto& won = (*list)[kRuleTrophy];
        const auto& unlocks = (*list)[kRuleUnlock];
        // An entry already unlocked is skipped, so repeated calls stage nothing and write nothing.
        if (!won || !unlocks || !won->trophyWon || unlocks->unlocked) continue;
        unlocks->unlocked = true;
        batch.Save(unlocks->championshipName, kUnlockedFlag);
    }
    if (batch.Size() > 0) batch.Commit();
}

// --- Winnings ------------------------------------------------------------------------------------

void MainMenu::ShowWinningRewards() {
    // Reads the prize without changing it, and has to run before CloseWinningPanel empties it.
    SetText(winningCredits, PlayerInfo::winnings > 0
                                ? fmt::format("You've Won {} Credits!", PlayerInfo::winnings)
                                : std::string());
    SetText(winningChampionship,
            PlayerInfo::winningChampionship.empty()
                ? std::string()
                : fmt::format("You've Unlocked {}!", PlayerInfo::winningChampionship));
}

void MainMenu::CloseWinningPanel() {
    Show(winningPanel, false);
    // Paid once: the prize is emptied by its payout.
    if (!PlayerInfo::HasPendingRewards()) return;
    // One commit covers the payout and the removal of the prize's record; with separate writes, a
    // failure between them could leave a prize to be paid twice.
    eng::SaveBatch batch;
    PlayerInfo::AddWinnings(batch);
    if (!PlayerInfo::winningChampionship.empty()) UnlockWinningChampionship(batch);
    if (PlayerInfo::wonTrophy) UnlockWinningTrophy(batch);
    // The prize as it stands now, after the staging above: emptied, so its record goes.
    PlayerInfo::StagePendingRewards(batch);
    const bool saved = batch.Commit();
    UpdateUI();
    if (!saved) TellNotSaved("Your winnings");
}

void MainMenu::UnlockWinningChampionship(eng::SaveBatch& with) {
    // Both lists are searched before the name is emptied, so a derby title unlocks its next
    // championship too.
    for (const Championships* list : {&championshipsData, &derbyChampionshipsData}) {
        // The loop does not stop at a match, so each championship carrying that name is unlocked.
        for (const auto& championship : *list) {
            if (!championship || championship->championshipName != PlayerInfo::winningChampionship)
                continue;
            championship->unlocked = true;
            with.Save(championship->championshipName, kUnlockedFlag);
        }
    }
    PlayerInfo::winningChampionship.clear();
}

void MainMenu::UnlockWinningTrophy(eng::SaveBatch& with) {
    const bool derby = PlayerInfo::derbyRaced;
    const Championships& list = derby ? derbyChampionshipsData : championshipsData;
    const int index = PlayerInfo::championshipTrophyIndex;
    // The sign is tested before the cast, and the empty handle last. In a list of 15, index 14 can
    // pass, while 15 and -1 go to the error.
    if (index >= 0 && static_cast<size_t>(index) < list.size() && list[index]) {
        list[index]->trophyWon = true;
        with.Save(TrophyKey(derby, static_cast<size_t>(index)), kUnlockedFlag);
    } else {
        eng::Log::Error(fmt::format(
            "Main menu: the won trophy's index {} is outside the {} championships, which hold {}; "
            "no trophy is stored",
            index, derby ? "derby" : "superstock", list.size()));
    }
    // Cleared on both paths, so a bad index is reported once and does not come back with the next
    // payout.
    PlayerInfo::championshipTrophyIndex = 0;
    PlayerInfo::wonTrophy = false;
    ShowTrophies();
}

// After a cloud restore replaced the save file: the menu's data again, without the start's
// winnings, music, sliders, player name or change of screen. The pending prize is read again too,
// so the old file's prize held in memory is not written over the restored one.
void MainMenu::ReloadAfterRestore() {
    LoadMenuData();
    PlayerInfo::ReloadPendingRewards();
    RefreshLists();
}

}  // namespace Vrek
