/*
 * Holds the options and the chosen index, and tracks the open list through one handle shared by
 * all drop-downs. SetValue, SetValueWithoutNotify and a pointer pick all end in Apply, which
 * stores the index and refreshes the caption before the listeners run, so they see the new state.
 * Show and Hide update the expanded flag and the shared handle together.
 */
#include "engine/ui/dropdown.h"

#include <utility>

#include "engine/ui/rect_transform.h"

namespace eng {
namespace {

Handle<Dropdown>& OpenList() {
    static Handle<Dropdown> open;
    return open;
}

}  // namespace

void Dropdown::SetOptions(std::vector<std::string> options) {
    options_ = std::move(options);
    // Listeners are not told of this change: with value 4 and three new options, the value quietly
    // becomes 2.
    value_ = Clamp(value_);
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& options) {
    options_.insert(options_.end(), options.begin(), options.end());
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options_.clear();
    value_ = 0;
    RefreshShownValue();
}

int Dropdown::Clamp(int value) const {
    // An empty list is handled apart because its upper bound would be -1.
    return options_.empty() ? 0 : Mathf::Clamp(value, 0, static_cast<int>(options_.size()) - 1);
}

void Dropdown::SetValue(int value) {
    const int clamped = Clamp(value);
    Apply(clamped, clamped != value_);
}

void Dropdown::SetValueWithoutNotify(int value) {
    Apply(Clamp(value), false);
}

void Dropdown::Apply(int value, bool notify) {
    value_ = value;
    RefreshShownValue();
    if (notify) onValueChanged_.Invoke(value_);
}

void Dropdown::SetCaptionText(Handle<Text> caption) {
    caption_ = caption;
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    Text* caption = caption_.Get();
    if (caption == nullptr) return;
    caption->SetText(options_.empty() ? std::string_view() : std::string_view(options_[value_]));
}

void Dropdown::Show() {
    if (options_.empty()) return;
    if (Dropdown* other = Open(); other != nullptr && other != this) other->Hide();
    runtime_.expanded = true;
    OpenList() = this;
}

void Dropdown::Hide() {
    runtime_.expanded = false;
    if (OpenList() == this) OpenList().Reset();
}

Dropdown* Dropdown::Open() {
    Dropdown* open = OpenList().Get();
    return open != nullptr && open->IsExpanded() ? open : nullptr;
}

Rect Dropdown::OptionRect(int index) const {
    const Rect r = RectTransform::ScreenRectOf(GetEntity());
    // Subtracting moves down the screen: with y 100 and height 20, option 0 starts at 80 and
    // option 1 at 60.
    return {r.x, r.y - static_cast<float>(index + 1) * r.height, r.width, r.height};
}

int Dropdown::OptionAt(Vec2 screen) const {
    if (!runtime_.expanded) return -1;
    for (int i = 0; i < static_cast<int>(options_.size()); ++i) {
        if (OptionRect(i).Contains(screen)) return i;
    }
    return -1;
}

void Dropdown::OnPointerClick(const PointerEvent&) {
    runtime_.expanded ? Hide() : Show();
}

void Dropdown::OnDisable() {
    Hide();
}

void Dropdown::PressWhileExpanded(Vec2 screen) {
    // The lookup must come before Hide, since OptionAt gives -1 once the list is closed.
    const int picked = OptionAt(screen);
    Hide();
    if (picked >= 0) Apply(picked, true);  // a pick by the user notifies even at the same value
}

}  // namespace eng
