/*
 * Sends pointer presses and keyboard text to widgets. A press hit-tests the drawn UI, moves the
 * focus and stores its widget in that pointer's slot; moves and the release go by the slot, so a
 * drag stays with its widget even when the pointer leaves it. Widgets are held as handles and
 * looked up again before a press, drag or release is passed on, so one that is gone or no longer
 * interactable gets nothing.
 */
#include "engine/ui/ui_pointer.h"

#include <fmt/format.h>

#include <array>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_draw_list.h"

namespace eng {
namespace {

struct Press {
    bool down = false;
    // Null while down is a valid state: the press landed on nothing, or an open drop-down list
    // took it.
    Handle<Selectable> target;
    Vec2 pressPosition;
    Vec2 lastPosition;
};

struct RouterState {
    std::array<Press, UiPointer::kMaxPointers> presses;
    Handle<Selectable> focused;
    std::vector<UiDrawItem> drawList;  // reused for hit tests

    RouterState() {
        // Focus is dropped here without OnDeselect. The draw list can stay, as each hit test
        // collects it again.
        Engine::AddResetHook([this] {
            presses = {};
            focused.Reset();
        });
    }
};

RouterState& State() {
    static RouterState state;
    return state;
}

Press* PressOf(int pointerId) {
    if (pointerId < 0 || pointerId >= UiPointer::kMaxPointers) {
        Log::Error(fmt::format("UI pointer: pointer id {} is outside 0..{}; ignored", pointerId,
                               UiPointer::kMaxPointers - 1));
        return nullptr;
    }
    return &State().presses[static_cast<size_t>(pointerId)];
}

Selectable* FirstWidgetUp(const Entity& from) {
    for (const Transform* t = &from.GetTransform(); t != nullptr; t = t->Parent()) {
        for (const auto& component : t->GetEntity().Components()) {
            auto* widget = dynamic_cast<Selectable*>(component.get());
            // A widget that is enabled but not interactable is still returned, so it shields the
            // widgets above it in the hierarchy.
            if (widget != nullptr && widget->IsActiveAndEnabled()) return widget;
        }
    }
    return nullptr;
}

Selectable* Interactive(const Handle<Selectable>& h) {
    Selectable* s = h.Get();
    return s != nullptr && s->IsInteractable() ? s : nullptr;
}

void MoveFocus(Selectable* to) {
    RouterState& state = State();
    Selectable* current = state.focused.Get();
    if (to != nullptr && !(to->IsInteractable() && to->TakesFocus())) to = nullptr;
    if (current == to) return;
    // Stored before the callbacks, so a listener run by OnDeselect already sees the new focus. A
    // target that takes no focus became null above, so pressing a button ends text editing.
    state.focused = to;
    if (current != nullptr) current->OnDeselect();
    if (to != nullptr) to->OnSelect();
}

// Edges count as inside, so a point on a widget's far edge (a slider at its maximum) hits it.
bool Covers(const Rect& r, Vec2 p) {
    return p.x >= r.XMin() && p.x <= r.XMax() && p.y >= r.YMin() && p.y <= r.YMax();
}

InputField* FocusedField() {
    return dynamic_cast<InputField*>(Interactive(State().focused));
}

}  // namespace

const Graphic* UiPointer::GraphicAt(Vec2 position) {
    std::vector<UiDrawItem>& items = State().drawList;
    CollectUiDrawList(items);
    // The list runs back to front, so the first hit from its end is the top-most.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (it->graphic->RaycastTarget() && Covers(it->screenRect, position)) return it->graphic;
    }
    return nullptr;
}

Selectable* UiPointer::WidgetAt(Vec2 position) {
    const Graphic* graphic = GraphicAt(position);
    return graphic != nullptr ? FirstWidgetUp(graphic->GetEntity()) : nullptr;
}

Selectable* UiPointer::PressedWidget(int pointerId) {
    if (pointerId < 0 || pointerId >= kMaxPointers) return nullptr;
    const Press& press = State().presses[static_cast<size_t>(pointerId)];
    return press.down ? press.target.Get() : nullptr;
}

void UiPointer::Down(Vec2 position, int pointerId) {
    Press* press = PressOf(pointerId);
    if (press == nullptr) return;
    *press = {true, nullptr, position, position};
    // The slot is already down with no target, so the rest of this press reaches no widget under
    // the list.
    if (Dropdown* open = Dropdown::Open()) {
        // An open list takes the press wherever it lands.
        open->PressWhileExpanded(position);
        return;
    }
    Selectable* target = WidgetAt(position);
    MoveFocus(target);
    press->target = target;
    // Looked up afresh because the focus change may have run listeners that disabled the widget.
    if (Selectable* live = Interactive(press->target)) {
        live->OnPointerDown({pointerId, position, position, {0, 0}});
    }
}

void UiPointer::Move(Vec2 position, int pointerId) {
    Press* press = PressOf(pointerId);
    if (press == nullptr || !press->down) return;
    // Measured from the last event, not the press: from (10, 10) to (14, 10) gives (4, 0).
    const Vec2 delta = position - press->lastPosition;
    press->lastPosition = position;
    if (Selectable* live = Interactive(press->target)) {
        live->OnDrag({pointerId, position, press->pressPosition, delta});
    }
}

void UiPointer::Up(Vec2 position, int pointerId) {
    Press* press = PressOf(pointerId);
    if (press == nullptr || !press->down) return;
    // Copied and cleared before the callbacks, so PressedWidget already gives null inside them.
    const Press ended = *press;
    *press = {};
    Selectable* live = Interactive(ended.target);
    if (live == nullptr) return;
    const PointerEvent event{pointerId, position, ended.pressPosition,
                             position - ended.lastPosition};
    live->OnPointerUp(event);
    // Hit-tested after OnPointerUp, so a handler that hides or covers the widget prevents the
    // click. Widgets are compared, not graphics: pressing a button's label and releasing on its
    // background still clicks.
    if (WidgetAt(position) == live) live->OnPointerClick(event);
}

void UiPointer::TypeText(std::string_view text) {
    if (InputField* field = FocusedField()) field->Type(text);
}

void UiPointer::Backspace() {
    if (InputField* field = FocusedField()) field->Backspace();
}

void UiPointer::Submit() {
    MoveFocus(nullptr);
}

Selectable* UiPointer::Focused() {
    return State().focused.Get();
}

}  // namespace eng
