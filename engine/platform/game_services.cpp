/*
 * Holds the installed GameServices and what its implementations share: a first-in, first-out queue
 * of alerts, an achievements view with one close callback, and answers to be delivered later.
 * Post() stamps an answer with the current frame, and GameServicesPump hands it over in a later
 * frame.
 */
#include "engine/platform/game_services.h"

#include <utility>

#include "engine/core/time.h"
#include "engine/platform/offline_game_services.h"

namespace eng {
namespace {

std::unique_ptr<GameServices>& Installed() {
    static std::unique_ptr<GameServices> services = std::make_unique<OfflineGameServices>();
    return services;
}

[[maybe_unused]] const bool kResetHookAdded = [] {
    Engine::AddResetHook([] { Installed() = std::make_unique<OfflineGameServices>(); });
    return true;
}();

}  // namespace

const char* ToString(AuthStatus status) {
    switch (status) {
        case AuthStatus::SignedOut:
            return "SignedOut";
        case AuthStatus::SigningIn:
            return "SigningIn";
        case AuthStatus::SignedIn:
            return "SignedIn";
    }
    return "SignedOut";
}

GameServices& GameServices::Current() {
    return *Installed();
}

void GameServices::Install(std::unique_ptr<GameServices> services) {
    // Null brings back the offline services, so Current() has an object to return. The previous
    // object is destroyed, which ends references taken from it.
    Installed() =
        services != nullptr ? std::move(services) : std::make_unique<OfflineGameServices>();
}

void GameServices::ShowAlert(std::string title, std::string message,
                             std::vector<std::string> buttons,
                             std::function<void(int button)> onButton) {
    if (buttons.empty()) buttons.emplace_back("OK");
    alerts_.push_back(
        {std::move(title), std::move(message), std::move(buttons), std::move(onButton)});
}

bool GameServices::PressAlertButton(int button) {
    if (alerts_.empty()) return false;
    // With two buttons 0 and 1 are accepted; 2 returns false and leaves the alert queued.
    if (button < 0 || button >= static_cast<int>(alerts_.front().buttons.size())) return false;
    // Taken off the queue first, so the answer may open the next alert.
    AlertDialog alert = std::move(alerts_.front());
    alerts_.pop_front();
    if (alert.onButton) alert.onButton(button);
    return true;
}

void GameServices::OpenAchievementsView(std::function<void()> closed) {
    achievementsOpen_ = true;
    achievementsClosed_ = std::move(closed);
}

void GameServices::CloseAchievementsView() {
    if (!achievementsOpen_) return;
    // All view state is cleared before the callback runs, so closed() may open the view again
    // without losing its new callback.
    achievementsOpen_ = false;
    std::function<void()> closed = std::move(achievementsClosed_);
    achievementsClosed_ = nullptr;
    if (closed) closed();
}

void GameServices::Post(std::function<void()> answer) {
    // The pump is what calls DeliverPending(); without it the answer would stay queued.
    Engine::GetOrAddSystem<GameServicesPump>();
    pending_.push_back({Time::FrameCount(), std::move(answer)});
}

void GameServices::DeliverPending(int64_t postedBefore) {
    // Answers posted while delivering wait for the next delivery.
    std::vector<Answer> due, later;
    // Strictly earlier frames only: with postedBefore 8, an answer stamped 7 goes out and one
    // stamped 8 stays. Both lists keep the posting order.
    for (Answer& answer : pending_)
        (answer.postedInFrame < postedBefore ? due : later).push_back(std::move(answer));
    // Replaced before any answer runs, so a Post() from inside one does not touch the list being
    // walked.
    pending_ = std::move(later);
    for (const Answer& answer : due)
        answer.run();
}

void GameServicesPump::AfterFixedSteps() {
    // A request made in this frame's start pass or fixed steps is answered in the next frame.
    GameServices::Current().DeliverPending(Time::FrameCount());
}

}  // namespace eng
