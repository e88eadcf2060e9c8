#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "engine/platform/game_services.h"

namespace eng {

// Game services kept on this machine, in the user's data folder under "services/": the profile
// (display name), achievements with the highest percentage reported for each, and the cloud
// entries as byte arrays. Every change is written durably before its answer is posted; a change
// that cannot be written is undone and answered with a failure. Signing in creates the profile
// with `defaultName` the first time. A damaged file is moved aside and its backup used; a file
// that cannot be read is left alone and nothing is written over it until the next sign-in.
class LocalGameServices : public GameServices {
public:
    explicit LocalGameServices(std::string defaultName = "Player");

    static std::filesystem::path Folder();

    bool IsAvailable() const override { return true; }
    void SignIn() override;
    bool IsSignedIn() const override { return signedIn_; }
    std::string DisplayName() const override;
    void ReportAchievement(std::string_view id, double percent,
                           std::function<void(const ServiceResult&)> done) override;
    AchievementTable Achievements() const override;
    void ShowAchievements(std::function<void()> closed) override;
    bool IsCloudAvailable() const override { return true; }
    void SetCloudBytes(std::string_view key, const Bytes& value) override;
    std::optional<Bytes> GetCloudBytes(std::string_view key) const override;
    // Reads the cloud file again; keys whose value differs from memory are reported changed.
    void Synchronize() override;
    std::string CloudUser() const override;

private:
    std::string defaultName_;
    std::string displayName_;
    AchievementTable achievements_;
    std::map<std::string, Bytes, std::less<>> cloud_;
    // Files found unreadable at sign-in: left alone, never written over, for the rest of the run.
    std::set<std::string, std::less<>> unwritable_;
    bool signedIn_ = false;
};

}  // namespace eng
