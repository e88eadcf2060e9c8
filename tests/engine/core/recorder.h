/*
 * Turns engine callbacks into text lines in one journal, which tests read, clear and add markers
 * to. Two flags let a callback destroy the component or its entity while the engine is calling it.
 */
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/entity.h"

namespace eng::testing {

// Writes every callback it gets as "<label>:<Callback>" into a shared journal.
class Recorder : public Component {
public:
    static std::vector<std::string>& Journal() {
        // Created on first use and shared by all recorders for the rest of the program, so lines
        // stay until a test clears them.
        static std::vector<std::string> journal;
        return journal;
    }

    Recorder() = default;
    explicit Recorder(std::string labelled) : label(std::move(labelled)) {}

    std::string label = "r";
    // Optional actions inside callbacks, to test re-entrant changes.
    bool destroySelfInAwake = false;
    bool destroyEntityInUpdate = false;
    int updates = 0;

    void Awake() override {
        Note("Awake");
        // Noted first, so the journal shows the Awake that asked for the destroy.
        if (destroySelfInAwake) Destroy(*this);
    }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        ++updates;
        Note("Update");
        if (destroyEntityInUpdate) Destroy(GetEntity());
    }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* what) const { Journal().push_back(label + ":" + what); }
};

}  // namespace eng::testing
