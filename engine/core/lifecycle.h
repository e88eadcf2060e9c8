#pragma once

// The engine's internal state and the rules every object follows: waking, activation, the phase
// lists, deferred destruction and scene activation. Not for game code.

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/entity.h"
#include "engine/core/scene.h"

namespace eng::detail {

struct StringHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
using EntityIndex =
    std::unordered_map<std::string, std::vector<Entity*>, StringHash, std::equal_to<>>;

struct SceneEntry {
    std::string name;
    int buildIndex;
    SceneManager::Builder builder;
};

// A load holds the scene as registered when it was asked for: registering scenes afterwards
// (even from the builder it runs) never changes what it builds.
struct PendingLoad {
    SceneEntry entry;
    std::shared_ptr<AsyncOperation> operation;
    bool async;
    bool loaded = false;  // an async load has passed one frame boundary at 0.9
};

struct DelayedDestroy {
    Handle<Entity> entity;
    Handle<Component> component;
    double due;
};

struct EngineState {
    std::unique_ptr<Scene> playing;
    std::unique_ptr<Scene> kept;
    std::unique_ptr<Scene> templates;
    Scene* building = nullptr;

    uint64_t nextOrder = 1;
    std::vector<Component*> startQueue;
    std::vector<Component*> fixedList;
    std::vector<Component*> updateList;
    std::vector<Component*> lateList;

    std::vector<Entity*> destroyQueue;
    std::vector<Component*> componentDestroyQueue;
    std::vector<DelayedDestroy> delayed;

    EntityIndex byName;
    EntityIndex byTag;
    std::unordered_map<std::type_index, std::vector<Component*>> byType;
    // For each type a find asked for, the buckets of byType holding it or a type made from it
    // (a find runs every frame in places; the casts that tell are not cheap). Forgotten when a
    // bucket gains its first component, the only time a match can appear.
    std::unordered_map<std::type_index, std::vector<const std::vector<Component*>*>> matching;

    std::vector<SceneEntry> registry;
    std::deque<PendingLoad> pendingLoads;
    std::vector<std::pair<int, SceneManager::LoadedCallback>> loadedCallbacks;
    int nextCallbackId = 1;

    std::vector<std::unique_ptr<EngineSystem>> systems;
};

EngineState& State();
void FreshScenes(EngineState& s);

class Lifecycle {
public:
    static Scene& TargetScene();
    static bool IsLive(const Entity& e);
    static void Wake(Entity& e);
    static void WakeTree(Entity& root);
    static void QueueStart(Component& c);
    static void Register(Component& c);
    // Brings an entity's active-in-hierarchy state (and its subtree's) in line with its own flag
    // and its parent's, running the wake or disable callbacks of what changed.
    static void RefreshActive(Entity& e);
    static void SetEnabled(Component& c, bool enabled);
    static void MarkDestroyed(Entity& e);
    static void MarkDestroyed(Component& c);
    static void ProcessDelayedDestroys();
    static void ProcessDestroys();
    static void RunStartPass();
    static void RunPhase(std::vector<Component*>& list, void (Component::*callback)());
    static void ActivateDueScenes();
    // Moves an entity and its subtree to another scene (kept, or the parent's scene).
    static void MoveTree(Entity& root, Scene& to);
    // Deep copy of an entity tree into the target scene, not yet woken.
    static Entity& CopyTree(const Entity& original);

    static void IndexAdd(EntityIndex& index, const std::string& key, Entity& e);
    static void IndexRemove(EntityIndex& index, const std::string& key, const Entity& e);
    static void Unindex(Entity& e);

private:
    static void CollectTree(Entity& root, std::vector<Entity*>& out);
    static void Finalize(Component& c);
    static void FreeEntity(Entity& e);
    static void Disable(Entity& e);
    static void Unload(Scene& scene);
    static void Activate(const PendingLoad& load);
};

}  // namespace eng::detail
