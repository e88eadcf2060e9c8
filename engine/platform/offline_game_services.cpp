/*
 * Answers sign-in, achievement reports and synchronizing with a posted failure, so callers get
 * their reply later, as they would from a working service.
 */
#include "engine/platform/offline_game_services.h"

#include <utility>

namespace eng {

void OfflineGameServices::SignIn() {
    Post([this] {
        AuthStatusChanged.Raise(AuthResult{}, std::string("Game services are offline"));
    });
}

void OfflineGameServices::ReportAchievement(std::string_view, double,
                                            std::function<void(const ServiceResult&)> done) {
    if (!done) return;
    Post([done = std::move(done)] { done({false, "Not signed in"}); });
}

// The callback is dropped without running: no view opens, so none is closed.
void OfflineGameServices::ShowAchievements(std::function<void()>) {}

void OfflineGameServices::Synchronize() {
    Post([this] { SynchronizeCompleted.Raise(ServiceResult{false, "Game services are offline"}); });
}

}  // namespace eng
