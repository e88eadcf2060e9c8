#pragma once

#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/vec2.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_pointer.h"

namespace eng {
class Canvas;
}

namespace Vrek {

// Drives a canvas's widgets from the keyboard and a game pad: the arrow keys, the d-pad or the
// left stick move a highlight to the nearest widget that way, Return, Space or the pad's A button
// press it, and Escape or the pad's B button go back. On a slider, left and right move its value.
// Every press goes through the same pointer routing as a click, so a widget cannot tell the
// difference. The highlight hides while the mouse or a finger is used.
class MenuNavigator : public eng::Component {
public:
    enum class Direction { Up, Down, Left, Right };

    // SDL's game-controller layout.
    static constexpr int kPadA = 0;
    static constexpr int kPadB = 1;
    static constexpr int kPadStart = 6;
    static constexpr int kPadUp = 11;
    static constexpr int kPadDown = 12;
    static constexpr int kPadLeft = 13;
    static constexpr int kPadRight = 14;
    static constexpr float kStickThreshold = 0.5f;
    // A held direction repeats after this wait, then at this rate (real seconds).
    static constexpr float kRepeatDelay = 0.4f;
    static constexpr float kRepeatInterval = 0.15f;
    // The pointer the presses are made with, apart from the mouse's and the fingers'.
    static constexpr int kPointerId = eng::UiPointer::kMaxPointers - 1;

    eng::Handle<eng::Canvas> canvas;  // the widgets it moves between
    // When set, only the widgets under these objects: a race's grid, pause and results panels,
    // but not the driving controls the arrow keys would otherwise wander into.
    std::vector<eng::Handle<eng::Entity>> roots;
    eng::Handle<eng::RectTransform> highlight;  // drawn over the focused widget; optional
    std::function<void()> onCancel;
    // False where the screens read Escape themselves: only the pad's B calls onCancel then.
    bool escapeCancels = true;
    float sliderStep = 0.1f;  // of the slider's range per press

    void Update() override;

    eng::Selectable* Focused() const { return focused_.Get(); }
    // The widgets that can take the focus now: interactable, shown and with a size on screen.
    std::vector<eng::Selectable*> Candidates() const;
    // The nearest candidate from `from` towards `direction`, or null.
    static eng::Selectable* Nearest(const eng::Selectable& from, Direction direction,
                                    const std::vector<eng::Selectable*>& candidates);

private:
    void CollectAll(std::vector<eng::Selectable*>& out) const;
    static void Collect(const eng::Transform& node, std::vector<eng::Selectable*>& out);
    void Refresh();
    bool HeldDirection(Direction& direction) const;
    bool Repeats(bool held, Direction direction);
    void Move(Direction direction);
    void Press(const eng::Selectable& widget) const;
    bool StepSlider(Direction direction) const;
    void KeepFocusValid(const std::vector<eng::Selectable*>& candidates);
    eng::Selectable* TopLeftReachable(const std::vector<eng::Selectable*>& candidates);
    void PlaceHighlight() const;
    bool PointerUsed();

    std::vector<eng::Selectable*> candidates_;  // this frame's, rebuilt each frame
    std::vector<eng::Selectable*> skipped_;     // covered widgets of the default pick
    eng::Handle<eng::Selectable> focused_;
    bool navigating_ = false;
    bool chosen_ = false;  // the player moved the focus there
    bool wasHeld_ = false;
    Direction heldDirection_ = Direction::Up;
    float nextRepeat_ = 0;
    eng::Vec2 lastMouse_;
};

}  // namespace Vrek
