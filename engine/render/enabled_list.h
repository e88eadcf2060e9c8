#pragma once

#include <algorithm>
#include <span>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/handle.h"

namespace eng {

// The components of one kind that are enabled on active entities, in the order they were
// enabled, kept by their OnEnable and OnDisable so the front end need not search the scene.
// Hold one as a function-local static: it empties itself at every engine reset.
template <class T>
class EnabledList {
public:
    EnabledList() {
        Engine::AddResetHook([this] { items_.clear(); });
    }
    EnabledList(const EnabledList&) = delete;
    EnabledList& operator=(const EnabledList&) = delete;

    void Add(const T& item) { items_.emplace_back(&item); }
    // Also drops entries whose component has gone.
    void Remove(const T& item) {
        std::erase_if(items_, [&](const Handle<T>& h) { return !h || h.Get() == &item; });
    }
    std::span<const Handle<T>> Items() const { return items_; }

private:
    std::vector<Handle<T>> items_;
};

}  // namespace eng
