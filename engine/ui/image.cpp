/*
 * Passes every setter through Assign, so a cached picture is outdated only by a value that
 * differs.
 */
#include "engine/ui/image.h"

namespace eng {

void Image::SetSprite(std::string_view sprite) {
    Assign(sprite_, sprite);
}
void Image::SetTexture(Handle<Texture> texture) {
    Assign(texture_, texture);
}
void Image::SetType(ImageType type) {
    Assign(type_, type);
}
void Image::SetFillMethod(FillMethod method) {
    Assign(fillMethod_, method);
}
void Image::SetFillOrigin(int origin) {
    Assign(fillOrigin_, origin);
}
void Image::SetFillAmount(float amount) {
    // Clamping comes before the comparison, so 1.5 on a full image changes nothing.
    Assign(fillAmount_, Mathf::Clamp01(amount));
}

}  // namespace eng
