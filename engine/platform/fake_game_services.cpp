/*
 * Records requests as text and answers them from scripted values kept in memory. Results go out
 * through Post(), so a caller gets them after its call has returned. Achievements and cloud data
 * can be read or changed only once a successful sign-in has been delivered.
 */
#include "engine/platform/fake_game_services.h"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

namespace eng {

void FakeGameServices::ScriptSignInSuccess(std::string displayName) {
    displayName_ = std::move(displayName);
    signInError_.clear();
}

void FakeGameServices::ScriptSignInError(std::string error) {
    signInError_ = std::move(error);
}

void FakeGameServices::SignIn() {
    calls_.emplace_back("SignIn");
    // The error is copied now, but displayName_ is read at delivery: scripting a new error after
    // SignIn() leaves this answer alone, while a new name shows up in it. Until delivery signedIn_
    // keeps its value, and a failed attempt does not change it.
    Post([this, error = signInError_] {
        if (!error.empty()) {
            AuthStatusChanged.Raise(AuthResult{}, error);
            return;
        }
        signedIn_ = true;
        AuthStatusChanged.Raise(AuthResult{AuthStatus::SignedIn, displayName_}, std::string());
    });
}

void FakeGameServices::ReportAchievement(std::string_view id, double percent,
                                         std::function<void(const ServiceResult&)> done) {
    calls_.push_back(fmt::format("ReportAchievement {} {}", id, percent));
    ServiceResult result = signedIn_ ? reportResult_ : ServiceResult{false, "Not signed in"};
    if (signedIn_ && result.success) {
        double& stored = achievements_[std::string(id)];
        // Progress never falls: reporting 40 after 100 keeps 100. A new id starts from 0.
        stored = std::max(stored, percent);
    }
    if (done) Post([done = std::move(done), result = std::move(result)] { done(result); });
}

AchievementTable FakeGameServices::Achievements() const {
    return signedIn_ ? achievements_ : AchievementTable{};
}

void FakeGameServices::ShowAchievements(std::function<void()> closed) {
    calls_.emplace_back("ShowAchievements");
    if (signedIn_) OpenAchievementsView(std::move(closed));
}

void FakeGameServices::SetCloudBytes(std::string_view key, const Bytes& value) {
    calls_.push_back(fmt::format("SetCloudBytes {}", key));
    if (signedIn_) cloud_[std::string(key)] = value;
}

std::optional<Bytes> FakeGameServices::GetCloudBytes(std::string_view key) const {
    if (!signedIn_) return std::nullopt;
    const auto it = cloud_.find(key);
    if (it == cloud_.end()) return std::nullopt;
    return it->second;
}

void FakeGameServices::Synchronize() {
    calls_.emplace_back("Synchronize");
    // Decided at the call, so a sign-in delivered before this answer does not turn it into a
    // success.
    const bool success = signedIn_ && syncSuccess_;
    Post([this, success] {
        SynchronizeCompleted.Raise(ServiceResult{success, success ? "" : "Synchronize failed"});
    });
}

}  // namespace eng
