#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <unordered_map>

#include "engine/core/handle.h"
#include "engine/render/texture.h"

namespace eng {

// A texture on the GPU; render textures also carry their framebuffer.
struct GpuTexture {
    GLuint texture = 0;
    GLuint framebuffer = 0;
    GLuint depth = 0;
    int width = 0;
    int height = 0;
    uint64_t version = 0;
    Handle<Texture> source;
};

// Textures uploaded on first use and again when edited. A texture without pixels is loaded from
// "textures/<name>.png" under the data folder; one that cannot be found draws white, with one
// warning per name.
class GpuTextureCache {
public:
    GpuTextureCache();
    ~GpuTextureCache();
    GpuTextureCache(const GpuTextureCache&) = delete;
    GpuTextureCache& operator=(const GpuTextureCache&) = delete;

    // The texture to sample (white for null).
    GLuint Get(const Texture* texture);
    // The framebuffer a camera draws into, re-created when the texture was resized.
    const GpuTexture& Target(const RenderTexture& target);
    void Collect();

private:
    void Upload(GpuTexture& gpu, const Texture& texture);
    void MakeTarget(GpuTexture& gpu, const RenderTexture& target);

    std::unordered_map<uint64_t, GpuTexture> textures_;
    GLuint white_ = 0;
};

}  // namespace eng
