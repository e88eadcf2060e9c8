/*
 * Pairs scripting setters with the service overrides that read what they set. A scripted value
 * stays in force until it is replaced; one call does not use it up. signedIn_ starts false, turns
 * true when a successful sign-in is delivered, and no method here turns it back.
 */
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/platform/game_services.h"

namespace eng {

// Game services whose answers a test scripts; every call is recorded ("SignIn",
// "ReportAchievement unlock 100", "SetCloudBytes ZekroSave", ...). State lives in memory.
class FakeGameServices : public GameServices {
public:
    // The next sign-in answers with this player (success) or with this error.
    void ScriptSignInSuccess(std::string displayName);
    // An empty string counts as success, since SignIn() tells the outcomes apart by whether the
    // error is empty.
    void ScriptSignInError(std::string error);
    void ScriptReportResult(ServiceResult result) { reportResult_ = std::move(result); }
    void ScriptSynchronizeResult(bool success) { syncSuccess_ = success; }
    // Drives IsAvailable() and IsCloudAvailable() only; the other calls do not consult it and
    // still answer while it is false.
    void SetAvailable(bool available) { available_ = available; }
    const std::vector<std::string>& Calls() const { return calls_; }

    bool IsAvailable() const override { return available_; }
    void SignIn() override;
    bool IsSignedIn() const override { return signedIn_; }
    std::string DisplayName() const override { return signedIn_ ? displayName_ : std::string{}; }
    void ReportAchievement(std::string_view id, double percent,
                           std::function<void(const ServiceResult&)> done) override;
    AchievementTable Achievements() const override;
    void ShowAchievements(std::function<void()> closed) override;
    bool IsCloudAvailable() const override { return available_; }
    void SetCloudBytes(std::string_view key, const Bytes& value) override;
    std::optional<Bytes> GetCloudBytes(std::string_view key) const override;
    void Synchronize() override;
    std::string CloudUser() const override { return DisplayName(); }

private:
    std::vector<std::string> calls_;
    std::string displayName_ = "Tester";
    std::string signInError_;
    ServiceResult reportResult_{true, {}};
    AchievementTable achievements_;
    // std::less<> lets GetCloudBytes() look up a string_view without building a std::string.
    std::map<std::string, Bytes, std::less<>> cloud_;
    bool available_ = true;
    bool signedIn_ = false;
    bool syncSuccess_ = true;
};

}  // namespace eng
