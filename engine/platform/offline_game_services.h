#pragma once

#include "engine/platform/game_services.h"

namespace eng {

// No platform: never available, never signed in; every call does nothing (reports answer with
// a failure, sign-in with an error, and the achievements view does not open).
class OfflineGameServices : public GameServices {
public:
    bool IsAvailable() const override { return false; }
    void SignIn() override;
    bool IsSignedIn() const override { return false; }
    std::string DisplayName() const override { return {}; }
    void ReportAchievement(std::string_view id, double percent,
                           std::function<void(const ServiceResult&)> done) override;
    AchievementTable Achievements() const override { return {}; }
    void ShowAchievements(std::function<void()> closed) override;
    bool IsCloudAvailable() const override { return false; }
    void SetCloudBytes(std::string_view, const Bytes&) override {}
    std::optional<Bytes> GetCloudBytes(std::string_view) const override { return {}; }
    void Synchronize() override;
    std::string CloudUser() const override { return {}; }
};

}  // namespace eng
