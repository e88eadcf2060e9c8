#pragma once

#include <functional>
#include <memory>
#include <typeindex>
#include <vector>

namespace eng {

class Entity;

// A module that plugs into the frame (physics, networking, rendering). Systems are created on
// first use by their module and destroyed when the engine resets.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    // At the very start of a frame, before anything else runs (input latches its events here).
    virtual void BeginFrame() {}
    // After the FixedUpdates of each fixed step (the physics step and its callbacks).
    virtual void FixedStep() {}
    // Once per frame after the fixed steps (network ticks).
    virtual void AfterFixedSteps() {}
    // After the LateUpdates (network render callbacks).
    virtual void AfterLateUpdate() {}
    // The render phase.
    virtual void Render() {}
    // An entity moved to another layer; takes effect at once.
    virtual void LayerChanged(Entity&) {}
};

// What a front end does at the frame's render step, after the systems' Render: draws the frame,
// so the picture shows the state the frame's updates left, before the end-of-frame destroys and
// the activation of a newly loaded scene (whose Starts have not run yet).
class FrameDrawer {
public:
    virtual void DrawFrame() = 0;

protected:
    ~FrameDrawer() = default;
};

// The frame loop. One frame:
//  0. each system's BeginFrame;
//  1. start pass; fixed steps while the accumulated scaled time holds a step (FixedUpdates, then
//     each system's FixedStep); then each system's AfterFixedSteps;
//  2. start pass; Updates; routines and repeating calls;
//  3. LateUpdates; systems' AfterLateUpdate;
//  4. systems' Render; the front end draws;
//  5. end-of-frame routines; due delayed destroys; deferred destroys; a due scene activation.
class Engine {
public:
    // Back to a clean engine: every scene, template, registered scene, routine and system gone,
    // time at zero. The random generator and the stores are reset by their own owners.
    static void Reset();
    // Runs one frame that took `realDelta` seconds of real time; `drawer` (a window's front end)
    // draws it at the render step. Headless there is none.
    static void Tick(float realDelta, FrameDrawer* drawer = nullptr);

    // Runs at every Reset, for the whole run (module registries clear themselves here).
    static void AddResetHook(std::function<void()> hook);

    static void AddSystem(std::unique_ptr<EngineSystem> system);
    template <class T>
    static T* FindSystem() {
        // Looked up once per change of the system list: queries ask for their system each call.
        static constinit SystemCache<T> cache;
        if (cache.generation != SystemsGeneration()) {
            cache.system = nullptr;
            for (const auto& s : Systems()) {
                if (auto* t = dynamic_cast<T*>(s.get())) {
                    cache.system = t;
                    break;
                }
            }
            cache.generation = SystemsGeneration();
        }
        return cache.system;
    }
    template <class T>
    static T& GetOrAddSystem() {
        if (T* existing = FindSystem<T>()) return *existing;
        auto created = std::make_unique<T>();
        T& ref = *created;
        AddSystem(std::move(created));
        return ref;
    }
    static const std::vector<std::unique_ptr<EngineSystem>>& Systems();
    // Changes whenever a system is added or the systems are dropped.
    static uint64_t SystemsGeneration() { return systemsGeneration_; }

private:
    template <class T>
    struct SystemCache {
        uint64_t generation = 0;
        T* system = nullptr;
    };
    static constinit inline uint64_t systemsGeneration_ = 1;
};

}  // namespace eng
