/*
 * Operates UI widgets by entity path through simulated pointer and keyboard input, so a widget
 * reacts through its normal input handling instead of having its value set directly. Each action
 * resolves the path, computes a screen point and sends pointer events there. False means that the
 * target or option was not found, which is also logged; true does not promise that the widget
 * reacted.
 */
#include "engine/testing/ui_driver.h"

#include <fmt/format.h>

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_pointer.h"

namespace eng::testing {
namespace {

// Only the part before the first slash is looked up globally: "Menu/Panel/Play" finds the root
// "Menu", then "Panel/Play" beneath its transform. Without a slash the whole path is the root's
// name.
Entity* Find(std::string_view path) {
    const size_t slash = path.find('/');
    Entity* root = Entity::Find(path.substr(0, slash));
    if (root != nullptr && slash != std::string_view::npos) {
        Transform* child = root->GetTransform().Find(path.substr(slash + 1));
        root = child != nullptr ? &child->GetEntity() : nullptr;
    }
    return root;
}

Entity* Resolve(std::string_view path) {
    Entity* entity = Find(path);
    if (entity == nullptr) Log::Error(fmt::format("UI driver: no active entity at '{}'", path));
    return entity;
}

template <class T>
T* WidgetAt(std::string_view path, const char* kind) {
    Entity* entity = Resolve(path);
    if (entity == nullptr) return nullptr;
    T* widget = entity->GetComponent<T>();
    if (widget == nullptr) Log::Error(fmt::format("UI driver: '{}' has no {}", path, kind));
    return widget;
}

void Tap(Vec2 at) {
    UiPointer::Down(at);
    UiPointer::Up(at);
}

Vec2 Middle(const Entity& entity) {
    return RectTransform::ScreenRectOf(entity).Center();
}

}  // namespace

// Uses Find, not Resolve, so asking about an absent entity is a plain false and logs no error.
bool IsShown(std::string_view path) {
    const Entity* entity = Find(path);
    return entity != nullptr && entity->ActiveInHierarchy();
}

bool Click(std::string_view path) {
    const Entity* entity = Resolve(path);
    if (entity == nullptr) return false;
    Tap(Middle(*entity));
    return true;
}

bool Drag(std::string_view path, Vec2 to) {
    const Entity* entity = Resolve(path);
    if (entity == nullptr) return false;
    UiPointer::Down(Middle(*entity));
    UiPointer::Move(to);
    UiPointer::Up(to);
    return true;
}

bool SetValue(std::string_view path, float value) {
    const Slider* slider = WidgetAt<Slider>(path, "slider");
    if (slider == nullptr) return false;
    // The slider itself converts the value to a screen point, so its resulting value comes from
    // the tap's position.
    Tap(slider->ScreenPointFor(value));
    return true;
}

bool SetValue(std::string_view path, bool on) {
    const Toggle* toggle = WidgetAt<Toggle>(path, "toggle");
    if (toggle == nullptr) return false;
    // A tap flips the toggle, so one already in the wanted state is left alone.
    if (toggle->IsOn() != on) Tap(Middle(toggle->GetEntity()));
    return true;
}

bool SetValue(std::string_view path, int index) {
    const Dropdown* dropdown = WidgetAt<Dropdown>(path, "drop-down");
    if (dropdown == nullptr) return false;
    // Checked before the first tap, so a bad index does not leave the list open. With three
    // options, 0 to 2 pass.
    if (index < 0 || index >= static_cast<int>(dropdown->Options().size())) {
        Log::Error(fmt::format("UI driver: '{}' has no option {}", path, index));
        return false;
    }
    Tap(Middle(dropdown->GetEntity()));
    // The first tap may not have opened this list, for example when something covers it; tapping
    // the option's place then could hit another widget.
    if (Dropdown::Open() == dropdown) Tap(dropdown->OptionRect(index).Center());
    return true;
}

bool SetValue(std::string_view path, std::string_view text) {
    const InputField* field = WidgetAt<InputField>(path, "input field");
    if (field == nullptr) return false;
    Tap(Middle(field->GetEntity()));
    if (UiPointer::Focused() != field) return true;  // covered or not interactable
    // Typing adds to what is there, so the old text is deleted first, one backspace at a time.
    while (!field->GetText().empty())
        UiPointer::Backspace();
    UiPointer::TypeText(text);
    UiPointer::Submit();
    return true;
}

}  // namespace eng::testing
