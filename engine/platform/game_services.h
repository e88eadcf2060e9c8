#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"
#include "engine/platform/service_event.h"

namespace eng {

using Bytes = std::vector<uint8_t>;
using AchievementTable = std::map<std::string, double, std::less<>>;

enum class AuthStatus { SignedOut, SigningIn, SignedIn };
const char* ToString(AuthStatus status);

// What a sign-in attempt reports.
struct AuthResult {
    AuthStatus status = AuthStatus::SignedOut;
    std::string localPlayer;  // the player's display name; empty when signed out
};

// An answer to a request: success, or an error text.
struct ServiceResult {
    bool success = false;
    std::string error;
};

// A modal message the front end shows; pressing a button answers with its index.
struct AlertDialog {
    std::string title;
    std::string message;
    std::vector<std::string> buttons;
    std::function<void(int button)> onButton;
};

// The phone's platform services behind one interface: sign-in and display name, achievement
// progress and its view, a cloud key-value store of byte arrays, and alert dialogs. Answers never
// arrive inside the call: they are queued and delivered on the main thread in the next frame,
// after its fixed steps and before its Updates (whichever phase asked), so game code never waits
// for them and sees them in a known place. Everything but alerts does nothing while the player is
// signed out.
class GameServices {
public:
    virtual ~GameServices() = default;

    // The installed implementation (offline unless another was installed; back to offline on
    // every engine reset).
    static GameServices& Current();
    static void Install(std::unique_ptr<GameServices> services);

    virtual bool IsAvailable() const = 0;
    // Answers through AuthStatusChanged (result, error; the error is empty on success).
    virtual void SignIn() = 0;
    virtual bool IsSignedIn() const = 0;
    virtual std::string DisplayName() const = 0;

    virtual void ReportAchievement(std::string_view id, double percent,
                                   std::function<void(const ServiceResult&)> done) = 0;
    // Every achievement reported with its stored percentage (empty while signed out), for the
    // achievements view.
    virtual AchievementTable Achievements() const = 0;
    // Opens the achievements view (not while signed out); `closed` runs when it is closed.
    virtual void ShowAchievements(std::function<void()> closed) = 0;

    virtual bool IsCloudAvailable() const = 0;
    virtual void SetCloudBytes(std::string_view key, const Bytes& value) = 0;
    // nullopt when the key holds nothing.
    virtual std::optional<Bytes> GetCloudBytes(std::string_view key) const = 0;
    // Answers through SynchronizeCompleted; keys whose value changed come in SavedDataChanged.
    virtual void Synchronize() = 0;
    virtual std::string CloudUser() const = 0;

    ServiceEvent<AuthResult, std::string> AuthStatusChanged;
    ServiceEvent<ServiceResult> SynchronizeCompleted;
    ServiceEvent<std::vector<std::string>> SavedDataChanged;
    ServiceEvent<std::string, std::string> CloudUserChanged;  // user, error

    // Alerts queue up; the front end (or a test) shows the first and presses one of its buttons.
    void ShowAlert(std::string title, std::string message, std::vector<std::string> buttons,
                   std::function<void(int button)> onButton);
    const std::deque<AlertDialog>& OpenAlerts() const { return alerts_; }
    // Closes the first alert through its button `button`; false when there is none or the
    // button does not exist.
    bool PressAlertButton(int button);
    // The achievements view, when open, is closed (as by the player).
    bool AchievementsViewOpen() const { return achievementsOpen_; }
    void CloseAchievementsView();

    // Runs the answers queued before frame `postedBefore` (by default every one queued so far);
    // the engine runs those of earlier frames once per frame.
    void DeliverPending(int64_t postedBefore = std::numeric_limits<int64_t>::max());

protected:
    void Post(std::function<void()> answer);
    void OpenAchievementsView(std::function<void()> closed);

private:
    struct Answer {
        int64_t postedInFrame;
        std::function<void()> run;
    };
    std::vector<Answer> pending_;
    std::deque<AlertDialog> alerts_;
    std::function<void()> achievementsClosed_;
    bool achievementsOpen_ = false;
};

// Delivers the installed services' answers once per frame, after the fixed steps: those asked
// for in an earlier frame.
class GameServicesPump : public EngineSystem {
public:
    void AfterFixedSteps() override;
};

}  // namespace eng
