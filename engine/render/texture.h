#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/core/handle.h"
#include "engine/math/color.h"

namespace eng {

// An image known by name. Pixels are optional: most textures are files the front end loads by
// name; code-made textures carry their pixels (rows from the bottom, RGBA8).
class Texture : public Asset {
public:
    Texture() = default;
    Texture(std::string name, int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }
    const std::vector<Rgba8>& Pixels() const { return pixels_; }
    // Replaces size and pixels; a pixel count that does not match the size is refused with a
    // logged error.
    void SetPixels(int width, int height, std::vector<Rgba8> pixels);
    // Bumped by every change, so the front end re-uploads only edited textures.
    uint64_t Version() const { return version_; }

    // The run's texture of that name, stored under "Textures/<name>"; made empty (no pixels,
    // size 0) when content has not registered it, so the front end loads the file of that name.
    // An unsafe name (one that could leave its folder) gives an empty handle and a logged error.
    static Handle<Texture> Named(std::string_view name);

protected:
    // A new size with no pixels (targets the front end draws into).
    void Resize(int width, int height);

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<Rgba8> pixels_;
    uint64_t version_ = 0;
};

// A texture a camera draws into (the rear-view mirror). Headless it only keeps its size.
class RenderTexture final : public Texture {
public:
    RenderTexture(std::string name, int width, int height, int depthBits = 24);
    int DepthBits() const { return depthBits_; }
    // Resizing makes the front end re-create its target.
    void SetSize(int width, int height);

private:
    int depthBits_ = 24;
};

}  // namespace eng
