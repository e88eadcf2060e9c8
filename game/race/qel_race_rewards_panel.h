#pragma once

#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/text.h"

namespace Vrek {

// The rewards page after a single-driver championship: it shows the texts set with the scene.
class QelRaceRewardsPanel : public eng::Component {
public:
    using TextRef = eng::Handle<eng::Text>;

    static eng::Handle<QelRaceRewardsPanel> instance;

    TextRef rewardTitle;
    TextRef rewardCurrency;
    TextRef rewardVehicle;
    TextRef rewardTrack;
    TextRef rewardXP;  // not written
    std::string rewardCurrencyString;
    std::string rewardVehicleString;
    std::string rewardTrackString;
    std::string rewardTitleString;

    void Awake() override;

    // The page's own texts into its widgets; called when the page shows.
    void UpdateRewardsUI();
    // Writes the reward widgets directly ("You won : 500 Cr"); an empty argument leaves its widget
    // as it is. Nothing in the game calls it: the page shows its own texts.
    void QelSetRewardText(std::string_view currency, std::string_view vehicleUnlock,
                          std::string_view trackUnlock);
};

}  // namespace Vrek
