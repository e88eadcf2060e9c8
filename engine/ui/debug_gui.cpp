/*
 * Runs the debug buttons on two lists of pressed labels and one list of shown buttons. Press adds
 * to the pending list, AfterFixedSteps makes that list active, and Button looks its label up there
 * while recording the rectangle for Buttons(). Presses match by label alone, so two buttons with
 * the same label in one frame both report it.
 */
#include "engine/ui/debug_gui.h"

#include <algorithm>
#include <vector>

#include "engine/core/engine.h"

namespace eng {
namespace {

// Frame bookkeeping for the debug buttons: presses wait one frame boundary, then apply for the
// whole frame.
class DebugGuiSystem final : public EngineSystem {
public:
    void AfterFixedSteps() override {
        active_.swap(pending_);
        // After the swap this list holds the previous frame's presses; clearing it is what ends
        // them.
        pending_.clear();
        shown_ = 0;
    }

    bool Button(Rect rect, std::string_view label) {
        if (shown_ == buttons_.size()) buttons_.emplace_back();
        DebugButton& b = buttons_[shown_++];
        b.rect = rect;
        b.label.assign(label);
        return std::find(active_.begin(), active_.end(), label) != active_.end();
    }

    void Press(std::string_view label) { pending_.emplace_back(label); }
    std::span<const DebugButton> Buttons() const { return {buttons_.data(), shown_}; }

private:
    std::vector<std::string> pending_;
    std::vector<std::string> active_;
    std::vector<DebugButton> buttons_;  // reused; the first shown_ are this frame's
    size_t shown_ = 0;
};

}  // namespace

bool DebugGui::Button(Rect rect, std::string_view label) {
    return Engine::GetOrAddSystem<DebugGuiSystem>().Button(rect, label);
}

void DebugGui::Press(std::string_view label) {
    Engine::GetOrAddSystem<DebugGuiSystem>().Press(label);
}

std::span<const DebugButton> DebugGui::Buttons() {
    // Only looks the system up, so asking for the buttons does not create it.
    const DebugGuiSystem* system = Engine::FindSystem<DebugGuiSystem>();
    return system != nullptr ? system->Buttons() : std::span<const DebugButton>();
}

}  // namespace eng
