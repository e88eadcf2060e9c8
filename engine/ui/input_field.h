#pragma once

#include <string>
#include <string_view>

#include "engine/core/copy_policy.h"
#include "engine/core/handle.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_event.h"

namespace eng {

// A line of text the user edits. A click focuses it; typed text (from the front end through
// UiPointer::TypeText) is appended up to the character limit (0: no limit) and notifies
// OnValueChanged; editing ends with Submit or when focus moves elsewhere, which notifies
// OnEndEdit with the text. SetText from code notifies neither. The text widget, when set, shows
// the text.
class InputField final : public Selectable {
public:
    const std::string& GetText() const { return text_; }
    // Cut to the character limit.
    void SetText(std::string_view text);
    int CharacterLimit() const { return characterLimit_; }
    // Negative limits read as 0; a shorter limit cuts the text.
    void SetCharacterLimit(int limit);
    UiEvent<const std::string&>& OnValueChanged() { return onValueChanged_; }
    UiEvent<const std::string&>& OnEndEdit() { return onEndEdit_; }

    Text* TextComponent() const { return textComponent_.Get(); }
    void SetTextComponent(Handle<Text> text);

    bool IsFocused() const { return runtime_.focused; }

    // Editing by the user; ignored while not focused.
    void Type(std::string_view typed);
    void Backspace();

    bool TakesFocus() const override { return true; }
    void OnSelect() override { runtime_.focused = true; }
    void OnDeselect() override;

private:
    void Show();

    std::string text_;
    int characterLimit_ = 0;
    Handle<Text> textComponent_;
    UiEvent<const std::string&> onValueChanged_;
    UiEvent<const std::string&> onEndEdit_;
    // A copy starts without the focus.
    struct Runtime {
        bool focused = false;
    };
    NotCopied<Runtime> runtime_;
};

}  // namespace eng
