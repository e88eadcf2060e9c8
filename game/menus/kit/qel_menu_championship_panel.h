#pragma once

#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/copy_policy.h"
#include "engine/core/entity.h"
#include "engine/core/handle.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/championships/qel_championship_data.h"

namespace Vrek {

// The kit menu's page of single-driver championships: page through them, see each one's rounds,
// difficulty and price, buy a locked one with the kit wallet's credits and start an unlocked one,
// which creates the carrier "Championship" and loads the first round's track.
class QelMenuChampionshipPanel : public eng::Component {
public:
    // One round row of the page; each text may be absent.
    struct RoundInformation {
        eng::Handle<eng::Text> roundNumber;
        eng::Handle<eng::Text> trackName;
        eng::Handle<eng::Text> lapsNumber;
    };

    static constexpr std::string_view kConfirmTitle = "CONFIRM ACTION";
    static constexpr std::string_view kConfirmPrompt =
        "Do you really want to purchase this Championship?";

    // The latest page made.
    static eng::Handle<QelMenuChampionshipPanel> instance;

    std::vector<eng::Handle<QelChampionshipData>> championships;
    int championshipIndex = 0;
    std::vector<RoundInformation> roundInformation;
    eng::Handle<eng::Text> championshipName;
    eng::Handle<eng::Image> championshipImage;
    eng::Handle<eng::Image> championshipIcon;
    // The same small car picture the kit menu shows on this page.
    eng::Handle<eng::Image> smallVehicleChampionshipUI;
    eng::Handle<eng::Button> nextChampionshipButton;
    eng::Handle<eng::Button> previousChampionshipButton;
    eng::Handle<eng::Button> startChampionship;  // required
    eng::Handle<eng::Button> buyChampionship;    // required
    eng::Handle<eng::Text> difficulty;
    eng::Handle<eng::Button> backButton;
    eng::Handle<eng::Entity> previousPanel;
    eng::Handle<eng::Text> promptTitle;
    eng::Handle<eng::Text> promptText;
    eng::Handle<eng::Button> accept;
    eng::Handle<eng::Button> cancel;
    eng::Handle<eng::Entity> promptPanel;
    eng::Handle<eng::Text> itemPrice;
    eng::Handle<eng::Image> locked;

    void Awake() override;
    void Start() override;

    // Moves `direction` championships on (held to the list) and shows that one.
    void AddChampionship(int direction);
    // The price or none, the lock, and the start or buy button of the shown championship.
    void UpdateUI();
    void ClearRoundInformation();
    // Refused, with an error, for a locked championship or one without rounds or racers; ignored
    // once a start has begun loading. A carrier left from an earlier start goes first.
    void StartChampionship();
    void BuyChampionship();
    // Buys the shown championship while it is still locked and the credits cover it.
    void AcceptPrompt();
    void ClosePromptPanel();
    void CreatePromptPanel(std::string_view title, std::string_view prompt);
    void Back();
    void ButtonSFX();

    // The championship shown; null when there is none.
    QelChampionshipData* Shown() const;
    bool Leaving() const { return runtime_.leaving; }

private:
    struct Runtime {
        bool leaving = false;
    };

    void WireButtons();
    void ShowRounds(const QelChampionshipData& data);
    void ShowDifficulty(const QelChampionshipData& data);
    bool CanStart(const QelChampionshipData& data) const;

    eng::NotCopied<Runtime> runtime_;
};

}  // namespace Vrek
