/*
 * Replaces a texture's size and pixels together, bumping the version on each accepted change, and
 * finds or creates textures by name under a common path.
 */
#include "engine/render/texture.h"

#include <fmt/format.h>

#include <utility>

#include "engine/assets/assets.h"
#include "engine/core/log.h"

namespace eng {

Texture::Texture(std::string name, int width, int height)
    : Asset(std::move(name)), width_(width), height_(height) {}

void Texture::SetPixels(int width, int height, std::vector<Rgba8> pixels) {
    // Negative sizes are tested first, as the cast would turn them into huge values; multiplying
    // as size_t keeps large sizes from overflowing int. A 4 x 2 image needs 8 pixels.
    if (width < 0 || height < 0 ||
        pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height)) {
        Log::Error(fmt::format("Texture '{}': {} pixels do not fill {} x {}; pixels unchanged",
                               Name(), pixels.size(), width, height));
        return;
    }
    width_ = width;
    height_ = height;
    pixels_ = std::move(pixels);
    ++version_;
}

Handle<Texture> Texture::Named(std::string_view name) {
    // The name becomes part of the asset path, so it is checked before that path is built.
    if (name.empty() || !Assets::IsSafePathPart(name)) {
        Log::Error(fmt::format("Texture: refused texture name '{}'", name));
        return {};
    }
    const std::string path = fmt::format("Textures/{}", name);
    if (Assets::HasData(path)) return Assets::Load<Texture>(path);
    return &Assets::CreateData<Texture>(path, std::string(name), 0, 0);
}

RenderTexture::RenderTexture(std::string name, int width, int height, int depthBits)
    : Texture(std::move(name), width, height), depthBits_(depthBits) {}

void Texture::Resize(int width, int height) {
    width_ = width;
    height_ = height;
    // Pixels of the old size would not match the new one. The version goes up even when the size
    // stays the same.
    pixels_.clear();
    ++version_;
}

void RenderTexture::SetSize(int width, int height) {
    if (width < 1 || height < 1) {
        Log::Error(fmt::format("RenderTexture '{}': refused size {} x {}", Name(), width, height));
        return;
    }
    Resize(width, height);
}

}  // namespace eng
