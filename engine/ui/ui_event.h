#pragma once

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace eng {

// A widget's listener list. Listeners run in the order added; one added while the event runs
// waits for the next invoke, and RemoveAllListeners from inside a listener stops the rest.
// Listeners are code bound at run time, so a copied widget (Instantiate) starts with none.
template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    UiEvent() = default;
    UiEvent(const UiEvent&) {}
    UiEvent& operator=(const UiEvent&) = delete;

    void AddListener(Listener listener) { listeners_.push_back(std::move(listener)); }
    void RemoveAllListeners() { listeners_.clear(); }
    size_t ListenerCount() const { return listeners_.size(); }

    void Invoke(Args... args) const {
        const size_t count = listeners_.size();
        for (size_t i = 0; i < count && i < listeners_.size(); ++i) {
            const Listener listener = listeners_[i];  // a listener may clear the list
            listener(args...);
        }
    }

private:
    std::vector<Listener> listeners_;
};

}  // namespace eng
