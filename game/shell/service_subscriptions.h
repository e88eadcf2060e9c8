#pragma once

#include <functional>
#include <vector>

#include "engine/platform/game_services.h"

namespace Vrek {

// Handlers on events of the installed game services, removed together. Services replaced in the
// meantime took their handlers with them, so only the ones still installed are unsubscribed.
class ServiceSubscriptions {
public:
    ServiceSubscriptions() = default;
    // A copied component subscribes for itself.
    ServiceSubscriptions(const ServiceSubscriptions&) {}
    ServiceSubscriptions& operator=(const ServiceSubscriptions&) = delete;

    template <class... Args>
    void Add(eng::ServiceEvent<Args...> eng::GameServices::*event,
             typename eng::ServiceEvent<Args...>::Handler handler) {
        eng::GameServices& services = eng::GameServices::Current();
        if (services_ != &services) Clear();
        services_ = &services;
        const int id = (services.*event).Subscribe(std::move(handler));
        removers_.push_back([event, id](eng::GameServices& s) { (s.*event).Unsubscribe(id); });
    }

    void Clear() {
        if (services_ == &eng::GameServices::Current()) {
            for (const auto& remove : removers_)
                remove(*services_);
        }
        removers_.clear();
        services_ = nullptr;
    }

private:
    eng::GameServices* services_ = nullptr;
    std::vector<std::function<void(eng::GameServices&)>> removers_;
};

}  // namespace Vrek
