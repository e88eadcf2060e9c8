/*
 * Shows one championship at a time from a list and lets the player buy or start it. Display,
 * purchase and start all go through Shown, which turns championshipIndex into the championship's
 * data, and the data's unlocked flag decides between the price with a buy button and a start
 * button. Buying opens a prompt whose accept handler charges, unlocks and has the kit menu save.
 * Starting creates a carrier entity with the championship's data, then asks the scene loader for
 * the current round's track and destroys the carrier if that fails.
 */
#include "game/menus/kit/qel_menu_championship_panel.h"

#include <algorithm>
#include <string>

#include <fmt/core.h>

#include "engine/core/log.h"
#include "engine/storage/player_prefs.h"
#include "game/championships/qel_championship_manager.h"
#include "game/common/widget_helpers.h"
#include "game/menus/kit/menu_manager.h"
#include "game/shell/player_data.h"
#include "game/shell/qel_scene_controller.h"
#include "game/vehicles/audio/sound_manager.h"

namespace Vrek {

using widgets::SetPicture;
using widgets::SetText;

// Set in Awake, so a later page replaces an earlier one.
eng::Handle<QelMenuChampionshipPanel> QelMenuChampionshipPanel::instance;

namespace {

// Switches the button's whole entity, and skips a button the page does not have.
void ShowButton(const eng::Handle<eng::Button>& button, bool shown) {
    if (button) button->GetEntity().SetActive(shown);
}

// A button of the page runs `operation` on the page while it exists.
template <class Page>
void Wire(const eng::Handle<eng::Button>& button, Page& page, void (Page::*operation)()) {
    if (!button) return;
    button->OnClick().AddListener([self = eng::Handle<Page>(&page), operation] {
        if (Page* p = self.Get()) (p->*operation)();
    });
}

}  // namespace

void QelMenuChampionshipPanel::Awake() {
    instance = this;
    // The kit menu's local save stores the bought championships by their asset names.
    if (MenuManager* menu = MenuManager::instance.Get()) {
        // The function reads the list when it is called and not now, so championships bought later
        // are included. Once the page is gone it returns an empty list. It is set only if the kit
        // menu's instance exists by the time this Awake runs.
        menu->unlockedChampionships = [self = eng::Handle<QelMenuChampionshipPanel>(this)] {
            std::vector<std::string> names;
            if (const QelMenuChampionshipPanel* page = self.Get()) {
                for (const auto& data : page->championships) {
                    if (data && data->unlocked) names.push_back(data->Name());
                }
            }
            return names;
        };
    }
}

void QelMenuChampionshipPanel::Start() {
    for (const auto& data : championships) {
        // A stored 1 unlocks; a 0 or a missing entry leaves the flag as the data has it, so
        // championships unlocked from the outset stay so. This has to come before
        // AddChampionship(0), which picks the price and buttons by that flag.
        if (data && eng::PlayerPrefs::GetInt(data->Name(), 0) == 1) data->unlocked = true;
    }
    WireButtons();
    // With an empty list AddChampionship returns early, and this call is what blanks the round
    // rows.
    ClearRoundInformation();
    // A step of 0 shows the current championship without moving.
    AddChampionship(0);
}

void QelMenuChampionshipPanel::WireButtons() {
    if (nextChampionshipButton) {
        // The arrows pass a direction, which Wire's handlers without arguments cannot carry, so
        // they get lambdas of their own.
        nextChampionshipButton->OnClick().AddListener(
            [self = eng::Handle<QelMenuChampionshipPanel>(this)] {
                if (QelMenuChampionshipPanel* page = self.Get()) page->AddChampionship(1);
            });
    }
    if (previousChampionshipButton) {
        previousChampionshipButton->OnClick().AddListener(
            [self = eng::Handle<QelMenuChampionshipPanel>(this)] {
                if (QelMenuChampionshipPanel* page = self.Get()) page->AddChampionship(-1);
            });
    }
    Wire(startChampionship, *this, &QelMenuChampionshipPanel::StartChampionship);
    Wire(buyChampionship, *this, &QelMenuChampionshipPanel::BuyChampionship);
    Wire(backButton, *this, &QelMenuChampionshipPanel::Back);
}

// Null in two cases: the index lies outside the list, or the slot at that index holds no data.
// Callers test for it before they use the result.
QelChampionshipData* QelMenuChampionshipPanel::Shown() const {
    if (championshipIndex < 0 || championshipIndex >= static_cast<int>(championships.size()))
        return nullptr;
    return championships[static_cast<size_t>(championshipIndex)].Get();
}

void QelMenuChampionshipPanel::AddChampionship(int direction) {
    // The clamp below needs a non-empty list: with none its upper bound would be -1, under the
    // lower bound 0, which std::clamp does not allow.
    if (championships.empty()) {
        eng::Log::Error("Championship browser: there are no championships to show");
        return;
    }
    // The list does not wrap. With 4 championships, index 3 and a step of 1 give 4, held to 3;
    // index 0 and a step of -1 stay at 0.
    championshipIndex =
        std::clamp(championshipIndex + direction, 0, static_cast<int>(championships.size()) - 1);
    const QelChampionshipData* data = Shown();
    if (data == nullptr) return;
    SetText(championshipName, data->championshipName);
    SetPicture(championshipImage, data->championshipImage);
    SetPicture(championshipIcon, data->championshipIcon);
    ShowRounds(*data);
    // The arrows vanish at the ends: with 4 entries, next is hidden at index 3 and previous at
    // index 0.
    ShowButton(nextChampionshipButton,
               championshipIndex < static_cast<int>(championships.size()) - 1);
    ShowButton(previousChampionshipButton, championshipIndex > 0);
    ShowDifficulty(*data);
    UpdateUI();
}

void QelMenuChampionshipPanel::ShowRounds(const QelChampionshipData& data) {
    // Rows are blanked first, or a championship of 3 rounds shown after one of 5 would keep the
    // old rows 4 and 5.
    ClearRoundInformation();
    const auto& rounds = data.qelchampionshipRounds;
    // Stops at the shorter of the two lists, so rounds beyond the page's rows are not listed.
    for (size_t r = 0; r < rounds.size() && r < roundInformation.size(); ++r) {
        const RoundInformation& row = roundInformation[r];
        SetText(row.roundNumber, fmt::format("Round {}", r + 1));
        SetText(row.trackName, rounds[r].trackData ? rounds[r].trackData->trackName : "");
        SetText(row.lapsNumber, std::to_string(rounds[r].laps));
    }
}

// Each set flag overwrites the one before; with none the text stays as it was.
void QelMenuChampionshipPanel::ShowDifficulty(const QelChampionshipData& data) {
    if (data.opponentsEasy) SetText(difficulty, "Easy");
    if (data.opponentsMedium) SetText(difficulty, "Medium");
    if (data.opponentsHard) SetText(difficulty, "Hard");
}

// Start and buy follow the same flag in opposite senses, so one of them is shown at a time. Run it
// after each change to unlocked or to the index.
void QelMenuChampionshipPanel::UpdateUI() {
    const QelChampionshipData* data = Shown();
    if (data == nullptr) return;
    SetText(itemPrice, data->unlocked ? "" : MenuManager::CreditText(data->price));
    if (locked) locked->SetEnabled(!data->unlocked);
    ShowButton(startChampionship, data->unlocked);
    ShowButton(buyChampionship, !data->unlocked);
}

void QelMenuChampionshipPanel::ClearRoundInformation() {
    for (const RoundInformation& row : roundInformation) {
        SetText(row.roundNumber, "");
        SetText(row.trackName, "");
        SetText(row.lapsNumber, "");
    }
}

// Finds the first reason against a start, in the order tested, and logs just that one: a locked
// championship without rounds is reported as locked. An empty text means nothing stands in the
// way.
bool QelMenuChampionshipPanel::CanStart(const QelChampionshipData& data) const {
    std::string problem;
    if (!data.unlocked) {
        problem = "is locked";
    } else if (data.qelchampionshipRounds.empty()) {
        problem = "has no rounds";
    } else if (data.qelchampionshipRacers.empty()) {
        problem = "has no racers";
    } else if (const MenuManager* menu = MenuManager::instance.Get();
               menu != nullptr && menu->LoadPending()) {
        problem = "cannot start while a race is loading";
    }
    if (problem.empty()) return true;
    eng::Log::Error(
        fmt::format("Championship '{}' {}; it is not started", data.championshipName, problem));
    return false;
}

void QelMenuChampionshipPanel::StartChampionship() {
    QelChampionshipData* data = Shown();
    if (runtime_.leaving || data == nullptr || !CanStart(*data)) return;
    // A carrier that was never raced (an earlier start that loaded nothing) would keep its data.
    if (QelChampionshipManager* leftover = QelChampionshipManager::Current())
        eng::Destroy(leftover->GetEntity());
    eng::Entity& carrier = eng::Entity::Create(QelChampionshipManager::kCarrierName);
    auto& championship = carrier.AddComponent<QelChampionshipManager>();
    championship.qelchampionshipData = data;
    if (MenuManager* menu = MenuManager::instance.Get()) menu->AddPlayerVehicle();
    QelSceneController* loader = QelSceneController::Current();
    if (loader == nullptr) {
        eng::Log::Warning(QelSceneController::kNoLoaderWarning);
        // Left behind, the carrier would turn the next race into a round of it.
        eng::Destroy(carrier);
        return;
    }
    const QelChampionshipRound* round = championship.CurrentRound();
    const QelTrackData* track = round != nullptr ? round->trackData.Get() : nullptr;
    // The loader is asked only when the round has a track. Either failure removes the carrier and
    // leaves runtime_.leaving false, so the player can try again.
    if (track == nullptr || !loader->LoadScene(track->scene)) {
        eng::Destroy(carrier);
        return;
    }
    // Set only once the load was accepted; from then on StartChampionship and BuyChampionship
    // return early.
    runtime_.leaving = true;
}

void QelMenuChampionshipPanel::BuyChampionship() {
    ButtonSFX();
    const QelChampionshipData* data = Shown();
    if (runtime_.leaving || data == nullptr || data->unlocked) return;
    // Too small a balance ends here without a prompt; a balance equal to the price goes on.
    if (PlayerData::currency < data->price) return;
    if (accept) {
        // Wire only adds, so without clearing, the third time the prompt opens one click would run
        // AcceptPrompt three times.
        accept->OnClick().RemoveAllListeners();
        Wire(accept, *this, &QelMenuChampionshipPanel::AcceptPrompt);
    }
    if (cancel) {
        cancel->OnClick().RemoveAllListeners();
        Wire(cancel, *this, &QelMenuChampionshipPanel::ClosePromptPanel);
        // Switched on explicitly, so a cancel button hidden earlier does not stay hidden here.
        cancel->GetEntity().SetActive(true);
    }
    CreatePromptPanel(kConfirmTitle, kConfirmPrompt);
}

void QelMenuChampionshipPanel::CreatePromptPanel(std::string_view title, std::string_view prompt) {
    SetText(promptTitle, title);
    SetText(promptText, prompt);
    widgets::Show(promptPanel, true);
}

// Repeats the checks of BuyChampionship, since the prompt may have been open for a while. With
// 1200 credits and a price of 1000 the first accept goes through; another finds the championship
// unlocked and merely closes the prompt.
void QelMenuChampionshipPanel::AcceptPrompt() {
    // A second accept, or one for a championship that is no longer for sale, buys nothing.
    if (QelChampionshipData* data = Shown();
        data != nullptr && !data->unlocked && PlayerData::currency >= data->price) {
        PlayerData::DeductCurrency(data->price);
        data->unlocked = true;
        // The save has to follow the unlock, because the function set in Awake lists only
        // championships whose flag is already set.
        if (MenuManager* menu = MenuManager::instance.Get()) menu->LocalSave();
        eng::Log::Info(fmt::format("Championship '{}' bought for {}", data->championshipName,
                                   MenuManager::CreditText(data->price)));
    }
    ClosePromptPanel();
    UpdateUI();
}

void QelMenuChampionshipPanel::ClosePromptPanel() {
    widgets::Show(promptPanel, false);
    UpdateUI();
}

void QelMenuChampionshipPanel::Back() {
    // Without a panel to return to the page stays open, as hiding it would leave nothing in its
    // place.
    if (!previousPanel) return;
    GetEntity().SetActive(false);
    previousPanel->SetActive(true);
    // The lock and the price are cleared by hand as well; UpdateUI fills them in again.
    if (locked) locked->SetEnabled(false);
    SetText(itemPrice, "");
}

void QelMenuChampionshipPanel::ButtonSFX() {
    if (SoundManager* sound = SoundManager::instance.Get()) sound->PlaySound("Button", true);
}

}  // namespace Vrek
