/*
 * Mirrors engine textures as GL texture objects, held in one map keyed by instance id. Get serves
 * sampling: on first sight it fills an entry from the texture's pixels, a PNG file or one white
 * pixel, and it uploads again when the version differs. Render textures go through Target instead,
 * which builds a colour texture, depth buffer and framebuffer and rebuilds them when the size
 * changes. Collect frees entries whose source has died. The GL context must be current throughout,
 * for construction and destruction too.
 */
#include "engine/backend/sdl/gpu_texture_cache.h"

#include <fmt/format.h>
#include <stb_image.h>

#include <filesystem>
#include <memory>

#include "engine/assets/assets.h"
#include "engine/core/log.h"

namespace eng {

namespace {

constexpr Rgba8 kWhite{255, 255, 255, 255};

// Respecifies the whole image, so an edited texture may change size and keep its GL name. The
// minifying filter reads mipmaps, so they are rebuilt after each upload. The texture stays bound
// on the active unit.
void SetImage(GLuint texture, int width, int height, const void* pixels) {
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glGenerateMipmap(GL_TEXTURE_2D);
}

struct StbiFree {
    void operator()(stbi_uc* pixels) const { stbi_image_free(pixels); }
};

// Loads the named file; false (with one warning) when it is missing or unreadable.
bool LoadNamedFile(GLuint texture, const Texture& named) {
    if (!Assets::IsSafePathPart(named.Name())) return false;
    const std::filesystem::path file = Assets::ResourcePath("textures/" + named.Name() + ".png");
    int w = 0, h = 0, channels = 0;
    // Texture rows run from the bottom, as GL expects.
    stbi_set_flip_vertically_on_load(1);
    // The final 4 asks for four channels whatever the file holds, to match the GL_RGBA upload in
    // SetImage. An empty path and a failed decode both end as null.
    const std::unique_ptr<stbi_uc, StbiFree> pixels(
        file.empty() ? nullptr : stbi_load(file.string().c_str(), &w, &h, &channels, 4));
    if (!pixels) {
        Log::Warning(
            fmt::format("Texture '{}' has no pixels and no file; drawing it white", named.Name()));
        return false;
    }
    SetImage(texture, w, h, pixels.get());
    return true;
}

}  // namespace

GpuTextureCache::GpuTextureCache() {
    glGenTextures(1, &white_);
    SetImage(white_, 1, 1, &kWhite);
}

GpuTextureCache::~GpuTextureCache() {
    for (auto& [id, gpu] : textures_) {
        // Entries made by Get for ordinary textures have no framebuffer or depth buffer; GL
        // ignores the zero names.
        glDeleteFramebuffers(1, &gpu.framebuffer);
        glDeleteRenderbuffers(1, &gpu.depth);
        glDeleteTextures(1, &gpu.texture);
    }
    glDeleteTextures(1, &white_);
}

GLuint GpuTextureCache::Get(const Texture* texture) {
    if (texture == nullptr) return white_;
    if (const auto* target = dynamic_cast<const RenderTexture*>(texture)) {
        return Target(*target).texture;
    }
    auto [it, fresh] = textures_.try_emplace(texture->InstanceId());
    GpuTexture& gpu = it->second;
    if (fresh) {
        gpu.source = texture;
        glGenTextures(1, &gpu.texture);
        // The file is tried only when the entry is new, so a missing one is not searched for at
        // every draw.
        if (texture->Pixels().empty() && !LoadNamedFile(gpu.texture, *texture)) {
            SetImage(gpu.texture, 1, 1, &kWhite);
        }
        Upload(gpu, *texture);
    } else if (gpu.version != texture->Version()) {
        Upload(gpu, *texture);
    }
    return gpu.texture;
}

void GpuTextureCache::Upload(GpuTexture& gpu, const Texture& texture) {
    if (!texture.Pixels().empty()) {
        SetImage(gpu.texture, texture.Width(), texture.Height(), texture.Pixels().data());
    }
    // Recorded even without pixels; otherwise a texture drawn from its file could look out of date
    // at each Get.
    gpu.version = texture.Version();
}

const GpuTexture& GpuTextureCache::Target(const RenderTexture& target) {
    auto [it, fresh] = textures_.try_emplace(target.InstanceId());
    GpuTexture& gpu = it->second;
    if (fresh || gpu.width != target.Width() || gpu.height != target.Height()) {
        MakeTarget(gpu, target);
    }
    return gpu;
}

// GL names are generated once and reused on a resize; only their storage is replaced. There is a
// single mip level, so the filters must not ask for mipmaps.
void GpuTextureCache::MakeTarget(GpuTexture& gpu, const RenderTexture& target) {
    gpu.source = &target;
    gpu.width = std::max(1, target.Width());
    gpu.height = std::max(1, target.Height());
    if (gpu.texture == 0) glGenTextures(1, &gpu.texture);
    if (gpu.framebuffer == 0) glGenFramebuffers(1, &gpu.framebuffer);
    if (gpu.depth == 0) glGenRenderbuffers(1, &gpu.depth);
    glBindTexture(GL_TEXTURE_2D, gpu.texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, gpu.width, gpu.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindRenderbuffer(GL_RENDERBUFFER, gpu.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, gpu.width, gpu.height);
    glBindFramebuffer(GL_FRAMEBUFFER, gpu.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, gpu.texture, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, gpu.depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error(fmt::format("Render texture '{}' cannot be drawn into", target.Name()));
    }
    // The default framebuffer is left bound, so a caller must bind the target after Target
    // returns, not before.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GpuTextureCache::Collect() {
    std::erase_if(textures_, [](auto& entry) {
        const GpuTexture& gpu = entry.second;
        if (gpu.source) return false;
        glDeleteFramebuffers(1, &gpu.framebuffer);
        glDeleteRenderbuffers(1, &gpu.depth);
        glDeleteTextures(1, &gpu.texture);
        return true;
    });
}

}  // namespace eng
