#pragma once

#include <string>
#include <string_view>

#include "engine/core/handle.h"
#include "engine/render/texture.h"
#include "engine/ui/graphic.h"

namespace eng {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

// A picture: a sprite by name (or a texture, such as a camera's render texture), tinted by its
// colour; with no sprite and no texture it is a plain coloured rectangle. A filled image shows
// only `fillAmount` (0..1) of itself, from its fill origin (0: left or bottom or top of the
// circle; 1: right or top).
class Image final : public Graphic {
public:
    const std::string& Sprite() const { return sprite_; }
    void SetSprite(std::string_view sprite);
    Texture* GetTexture() const { return texture_.Get(); }
    void SetTexture(Handle<Texture> texture);

    ImageType Type() const { return type_; }
    void SetType(ImageType type);
    FillMethod GetFillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod method);
    int FillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int origin);
    // Kept within 0..1.
    float FillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);

private:
    std::string sprite_;
    Handle<Texture> texture_;
    ImageType type_ = ImageType::Simple;
    FillMethod fillMethod_ = FillMethod::Horizontal;
    int fillOrigin_ = 0;
    float fillAmount_ = 1;
};

}  // namespace eng
