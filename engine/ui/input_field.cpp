/*
 * Both code and typed input change the string through SetText, which cuts it to the limit, stores
 * it and shows it; Backspace shortens it directly. User edits need focus, and they notify only
 * after the new text is stored and shown.
 */
#include "engine/ui/input_field.h"

namespace eng {
namespace {

bool IsContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The first `limit` characters (UTF-8 code points) of `text`.
std::string_view FirstCharacters(std::string_view text, size_t limit) {
    size_t characters = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (IsContinuationByte(text[i])) continue;
        // Cuts only where a new character starts, so a multi-byte one stays whole: limit 2 on
        // "aéb" (four bytes) keeps the first three bytes.
        if (characters == limit) return text.substr(0, i);
        ++characters;
    }
    return text;
}

}  // namespace

void InputField::SetText(std::string_view text) {
    if (characterLimit_ > 0) text = FirstCharacters(text, static_cast<size_t>(characterLimit_));
    if (text_ == text) return;
    text_.assign(text);
    Show();
}

void InputField::SetCharacterLimit(int limit) {
    characterLimit_ = limit < 0 ? 0 : limit;
    SetText(std::string(text_));
}

void InputField::SetTextComponent(Handle<Text> text) {
    textComponent_ = text;
    Show();
}

void InputField::Type(std::string_view typed) {
    if (!runtime_.focused || typed.empty()) return;
    const size_t before = text_.size();
    SetText(text_ + std::string(typed));
    if (text_.size() != before) onValueChanged_.Invoke(text_);
}

void InputField::Backspace() {
    if (!runtime_.focused || text_.empty()) return;
    size_t end = text_.size() - 1;
    // Steps back to the lead byte, so one call removes one whole code point.
    while (end > 0 && IsContinuationByte(text_[end]))
        --end;
    text_.erase(end);
    Show();
    onValueChanged_.Invoke(text_);
}

void InputField::OnDeselect() {
    if (!runtime_.focused) return;
    // Cleared before notifying, so a handler that calls Type or OnDeselect again has no effect.
    runtime_.focused = false;
    onEndEdit_.Invoke(text_);
}

void InputField::Show() {
    if (Text* shown = textComponent_.Get()) shown->SetText(text_);
}

}  // namespace eng
