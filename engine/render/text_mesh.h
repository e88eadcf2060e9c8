#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/render/text_anchor.h"

namespace eng {

// Text standing in the world at its transform, facing along the transform's -Z (towards a camera
// that looks at it). Its height in world units is fontSize x characterSize / 10.
class TextMesh final : public Component {
public:
    const std::string& Text() const { return text_; }
    // Setting the same text changes nothing (no allocation, no version bump).
    void SetText(std::string_view text);
    Color GetColor() const { return color_; }
    void SetColor(Color color) { color_ = color; }
    int FontSize() const { return fontSize_; }
    void SetFontSize(int size) { fontSize_ = size; }
    float CharacterSize() const { return characterSize_; }
    void SetCharacterSize(float size) { characterSize_ = size; }
    TextAnchor Anchor() const { return anchor_; }
    void SetAnchor(TextAnchor anchor) { anchor_ = anchor; }
    // Bumped when the text changes.
    uint64_t Version() const { return version_; }

private:
    std::string text_;
    Color color_ = Color::White();
    int fontSize_ = 13;
    float characterSize_ = 1;
    TextAnchor anchor_ = TextAnchor::MiddleCenter;
    uint64_t version_ = 0;
};

}  // namespace eng
