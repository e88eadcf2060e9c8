/*
 * Stores the entities of a scene and handles the registration and requesting of scenes. A Scene
 * owns its entities in an unordered array, and each entity records its own index so that Release
 * need not search. SceneManager works on the shared State(): a load request only queues a copy of
 * the registered entry, and building the scene is left to whoever takes it from that queue.
 */
#include "engine/core/scene.h"

#include <algorithm>
#include <optional>

#include "engine/core/lifecycle.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace eng {

using detail::State;

Scene::Scene(std::string name, int buildIndex, Kind kind)
    : name_(std::move(name)), buildIndex_(buildIndex), kind_(kind) {}

Scene::~Scene() = default;

Entity& Scene::Adopt(std::unique_ptr<Entity> entity) {
    Entity& e = *entity;
    e.scene_ = this;
    // The size before the push is the index the entity is about to get.
    e.sceneIndex_ = entities_.size();
    entities_.push_back(std::move(entity));
    return e;
}

// The entity must belong to this scene. Its scene_ and sceneIndex_ keep their old values until
// another scene adopts it.
std::unique_ptr<Entity> Scene::Release(Entity& entity) {
    const size_t index = entity.sceneIndex_;
    std::unique_ptr<Entity> owned = std::move(entities_[index]);
    // The last entity fills the gap: releasing index 1 of A, B, C, D leaves A, D, C. When the
    // released entity is itself the last, its place now holds a null pointer, so the step must be
    // skipped.
    if (index + 1 != entities_.size()) {
        entities_[index] = std::move(entities_.back());
        entities_[index]->sceneIndex_ = index;
    }
    entities_.pop_back();
    return owned;
}

std::vector<Entity*> Scene::Entities() const {
    std::vector<Entity*> out;
    out.reserve(entities_.size());
    for (const auto& e : entities_)
        out.push_back(e.get());
    // Release disturbs the stored order, so creation order is restored by sorting a list of plain
    // pointers, which own nothing.
    std::sort(out.begin(), out.end(), [](const Entity* a, const Entity* b) {
        return a->CreationOrder() < b->CreationOrder();
    });
    return out;
}

std::vector<Entity*> Scene::RootEntities() const {
    std::vector<Entity*> out = Entities();
    // erase_if keeps the order of what remains, so roots come out in creation order too.
    std::erase_if(out, [](const Entity* e) { return e->GetTransform().Parent() != nullptr; });
    return out;
}

namespace {

std::optional<size_t> EntryByName(std::string_view name) {
    const auto& registry = State().registry;
    for (size_t i = 0; i < registry.size(); ++i) {
        if (registry[i].name == name) return i;
    }
    return std::nullopt;
}

std::optional<size_t> EntryByIndex(int buildIndex) {
    const auto& registry = State().registry;
    for (size_t i = 0; i < registry.size(); ++i) {
        if (registry[i].buildIndex == buildIndex) return i;
    }
    return std::nullopt;
}

std::shared_ptr<AsyncOperation> Request(std::optional<size_t> entry, std::string_view what,
                                        bool async) {
    if (!entry) {
        Log::Error("Scene '" + std::string(what) +
                   "' couldn't be loaded because it has not been registered");
        return nullptr;
    }
    auto operation = std::make_shared<AsyncOperation>();
    // The entry is copied because Register may erase or shift registry entries before the load
    // runs. The operation is shared between the queue and the caller.
    State().pendingLoads.push_back({State().registry[*entry], operation, async});
    return operation;
}

}  // namespace

void SceneManager::Register(std::string name, int buildIndex, Builder builder) {
    auto& registry = State().registry;
    // Both the name and a build index of 0 or more must stay unique, so one call can remove two
    // scenes: with "a" at 1 and "b" at 2, registering "a" at 2 drops both. Negative indices may
    // repeat.
    std::erase_if(registry, [&](const detail::SceneEntry& e) {
        return e.name == name || (buildIndex >= 0 && e.buildIndex == buildIndex);
    });
    registry.push_back({std::move(name), buildIndex, std::move(builder)});
}

bool SceneManager::IsRegistered(std::string_view name) {
    return EntryByName(name).has_value();
}

std::vector<std::string> SceneManager::SceneNames() {
    std::vector<std::string> names;
    for (const detail::SceneEntry& entry : State().registry)
        names.push_back(entry.name);
    return names;
}

bool SceneManager::LoadScene(std::string_view name) {
    return Request(EntryByName(name), name, false) != nullptr;
}

bool SceneManager::LoadScene(int buildIndex) {
    // The "#3" style text serves only the error message.
    return Request(EntryByIndex(buildIndex), "#" + std::to_string(buildIndex), false) != nullptr;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    return Request(EntryByName(name), name, true);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    return Request(EntryByIndex(buildIndex), "#" + std::to_string(buildIndex), true);
}

// A playing scene must already be set, since the pointer is dereferenced directly.
Scene& SceneManager::ActiveScene() {
    return *State().playing;
}

int SceneManager::SceneCountInBuildSettings() {
    const auto& registry = State().registry;
    // Scenes with a negative index are registered but not counted.
    return static_cast<int>(
        std::count_if(registry.begin(), registry.end(),
                      [](const detail::SceneEntry& e) { return e.buildIndex >= 0; }));
}

int SceneManager::SubscribeSceneLoaded(LoadedCallback callback) {
    // Ids count upwards and are not given out again after unsubscribing, so an old id does not
    // remove a newer callback.
    const int id = State().nextCallbackId++;
    State().loadedCallbacks.emplace_back(id, std::move(callback));
    return id;
}

void SceneManager::UnsubscribeSceneLoaded(int id) {
    std::erase_if(State().loadedCallbacks, [id](const auto& entry) { return entry.first == id; });
}

}  // namespace eng
