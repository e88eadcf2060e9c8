#pragma once

#include <string>
#include <vector>

#include "engine/core/copy_policy.h"
#include "engine/core/handle.h"
#include "engine/math/rect.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_event.h"

namespace eng {

// A choice from a list of texts. SetValue from code notifies when the value changes;
// SetValueWithoutNotify never does; picking an option with the pointer always does. A click opens
// the list, drawn below the drop-down one option per row of the drop-down's height; while it is
// open it takes the next press: on an option it picks it, anywhere else it only closes the list.
// The caption text, when set, shows the chosen option.
class Dropdown final : public Selectable {
public:
    const std::vector<std::string>& Options() const { return options_; }
    // The value is kept within the new options (0 when there are none).
    void SetOptions(std::vector<std::string> options);
    void AddOptions(const std::vector<std::string>& options);
    void ClearOptions();

    int Value() const { return value_; }
    // Kept within 0..options - 1.
    void SetValue(int value);
    void SetValueWithoutNotify(int value);
    UiEvent<int>& OnValueChanged() { return onValueChanged_; }

    Text* CaptionText() const { return caption_.Get(); }
    void SetCaptionText(Handle<Text> caption);
    // Writes the chosen option into the caption.
    void RefreshShownValue();

    bool IsExpanded() const { return runtime_.expanded; }
    // Opening one list closes any other.
    void Show();
    void Hide();
    // The drop-down whose list is open, if any.
    static Dropdown* Open();
    // Where option i is drawn while the list is open.
    Rect OptionRect(int index) const;
    // The option under a screen point while open, else -1.
    int OptionAt(Vec2 screen) const;

    void OnPointerClick(const PointerEvent&) override;
    void OnDisable() override;
    // Called by the pointer router with a press while the list is open.
    void PressWhileExpanded(Vec2 screen);

private:
    int Clamp(int value) const;
    void Apply(int value, bool notify);

    std::vector<std::string> options_;
    int value_ = 0;
    Handle<Text> caption_;
    UiEvent<int> onValueChanged_;
    // A copy starts closed.
    struct Runtime {
        bool expanded = false;
    };
    NotCopied<Runtime> runtime_;
};

}  // namespace eng
