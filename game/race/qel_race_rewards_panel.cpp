/*
 * Writes the reward texts to their widgets, either from the strings the component holds or from
 * the arguments of QelSetRewardText. Both ways share the currency, vehicle and track widgets, so
 * the later write stands.
 */
#include "game/race/qel_race_rewards_panel.h"

#include <fmt/core.h>

namespace Vrek {

eng::Handle<QelRaceRewardsPanel> QelRaceRewardsPanel::instance;

namespace {

void Set(const QelRaceRewardsPanel::TextRef& text, std::string_view value) {
    if (text) text->SetText(value);
}

}  // namespace

void QelRaceRewardsPanel::Awake() {
    instance = this;
}

void QelRaceRewardsPanel::UpdateRewardsUI() {
    // An empty string is written too and blanks its widget.
    Set(rewardCurrency, rewardCurrencyString);
    Set(rewardVehicle, rewardVehicleString);
    Set(rewardTrack, rewardTrackString);
    Set(rewardTitle, rewardTitleString);
}

void QelRaceRewardsPanel::QelSetRewardText(std::string_view currency,
                                           std::string_view vehicleUnlock,
                                           std::string_view trackUnlock) {
    // The title has no argument here and keeps its text.
    if (!currency.empty()) Set(rewardCurrency, fmt::format("You won : {} Cr", currency));
    if (!vehicleUnlock.empty()) Set(rewardVehicle, fmt::format("You Unlocked : {}", vehicleUnlock));
    if (!trackUnlock.empty()) Set(rewardTrack, fmt::format("You Unlocked : {}", trackUnlock));
}

}  // namespace Vrek
