#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/entity.h"

namespace eng {

// A set of entities: the loaded scene, the kept scene (entities kept across loads) or the
// template store. It owns its entities.
class Scene {
public:
    enum class Kind { Playing, Kept, Templates };

    Scene(std::string name, int buildIndex, Kind kind);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    const std::string& Name() const { return name_; }
    int BuildIndex() const { return buildIndex_; }
    Kind GetKind() const { return kind_; }
    bool IsDormant() const { return kind_ == Kind::Templates; }
    // While a scene is built its entities do not wake; they all wake in build order afterwards.
    bool IsBuilding() const { return building_; }
    // While a scene is replaced by a load its entities get their last callbacks; anything created
    // in it then is destroyed with it.
    bool IsUnloading() const { return unloading_; }
    size_t EntityCount() const { return entities_.size(); }
    std::vector<Entity*> RootEntities() const;
    // Every entity, in creation order.
    std::vector<Entity*> Entities() const;

private:
    friend class Entity;
    friend class detail::Lifecycle;
    friend void KeepAcrossLoads(Entity&);

    Entity& Adopt(std::unique_ptr<Entity> entity);
    std::unique_ptr<Entity> Release(Entity& entity);

    std::string name_;
    int buildIndex_;
    Kind kind_;
    bool building_ = false;
    bool unloading_ = false;
    std::vector<std::unique_ptr<Entity>> entities_;  // unordered; each entity knows its index
};

// Reports the progress of an asynchronous scene load.
class AsyncOperation {
public:
    float Progress() const { return progress_; }
    bool IsDone() const { return done_; }

private:
    friend class detail::Lifecycle;
    float progress_ = 0;
    bool done_ = false;
};

// Scenes are registered by name and build index with a builder, which creates the scene's
// entities. Loads replace the playing scene at a frame boundary.
class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;
    using LoadedCallback = std::function<void(Scene&)>;

    // Registering a name or a build index again replaces the scene registered under it; a load
    // already asked for still builds the scene it was asked for.
    static void Register(std::string name, int buildIndex, Builder builder);
    static bool IsRegistered(std::string_view name);
    // Every registered scene's name, in the order registered.
    static std::vector<std::string> SceneNames();
    // Replaces the playing scene at the end of this frame (asked for while a scene is being
    // replaced, at the end of the next one). False (and an error logged) when no scene has that
    // name or index.
    static bool LoadScene(std::string_view name);
    static bool LoadScene(int buildIndex);
    // Progress is 0 at the request and 0.9 from the next frame boundary; the scene activates at
    // the boundary after that, then the operation reports done. Null when unknown.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);

    static Scene& ActiveScene();
    static const std::string& ActiveSceneName() { return ActiveScene().Name(); }
    static int ActiveSceneIndex() { return ActiveScene().BuildIndex(); }
    static int SceneCountInBuildSettings();

    // Raised after a loaded scene's entities have woken. The id unsubscribes.
    static int SubscribeSceneLoaded(LoadedCallback callback);
    static void UnsubscribeSceneLoaded(int id);
};

}  // namespace eng
