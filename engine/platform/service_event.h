#pragma once

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace eng {

// A list of handlers for one kind of platform answer. Subscribe returns an id for Unsubscribe;
// handlers may unsubscribe (themselves or others) while the event is raised.
template <class... Args>
class ServiceEvent {
public:
    using Handler = std::function<void(const Args&...)>;

    int Subscribe(Handler handler) {
        handlers_.push_back({++lastId_, std::move(handler)});
        return lastId_;
    }
    void Unsubscribe(int id) {
        std::erase_if(handlers_, [id](const Entry& e) { return e.id == id; });
    }
    void Raise(const Args&... args) const {
        // A copy, so handlers can change the list while it runs.
        const std::vector<Entry> snapshot = handlers_;
        for (const Entry& e : snapshot) {
            if (IsSubscribed(e.id)) e.handler(args...);
        }
    }

private:
    struct Entry {
        int id;
        Handler handler;
    };
    bool IsSubscribed(int id) const {
        return std::any_of(handlers_.begin(), handlers_.end(),
                           [id](const Entry& e) { return e.id == id; });
    }

    std::vector<Entry> handlers_;
    int lastId_ = 0;
};

}  // namespace eng
