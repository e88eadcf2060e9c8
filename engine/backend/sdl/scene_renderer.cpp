/*
 * Draws the scene through each camera in turn, with lighting gathered once per frame. For a camera
 * it binds the target, clears its rectangle, sorts the meshes in view into opaque and blended
 * lists, then draws opaque meshes, sky, blended meshes, particles and texts. That order matters,
 * because everything after the opaque meshes tests depth without writing it. The passes share one
 * GL state, so each puts back the depth writes, culling and blending it changed. The mesh, texture
 * and look caches serve all cameras and are collected after the last one.
 */
#include "engine/backend/sdl/scene_renderer.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>

#include "engine/backend/sdl/frustum.h"
#include "engine/backend/sdl/shaders.h"
#include "engine/core/entity.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/text_mesh.h"

namespace eng {

namespace {

constexpr int kSpriteSize = 32;

// Renderers without a material draw with the default one.
const MaterialLook& DefaultLook() {
    // Made on first use and kept, so draws can hold a pointer to it just as they do to a cached
    // look.
    static const MaterialLook look = MaterialLook::Of(Material());
    return look;
}

// A soft round puff, so particles read as smoke and flame instead of squares.
GLuint MakeParticleSprite() {
    std::vector<Rgba8> pixels(kSpriteSize * kSpriteSize);
    for (int y = 0; y < kSpriteSize; ++y) {
        for (int x = 0; x < kSpriteSize; ++x) {
            // Texel centres are mapped to -1..1 across the sprite: column 0 lands at -0.96875 and
            // column 31 at 0.96875.
            const float dx = (x + 0.5f) / kSpriteSize * 2 - 1;
            const float dy = (y + 0.5f) / kSpriteSize * 2 - 1;
            // 1 in the middle and 0 from the inscribed circle outwards, so the corners are fully
            // clear. Squaring it below softens the rim: halfway out, 0.5 becomes 0.25 and the
            // alpha 63.
            const float falloff = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
            pixels[static_cast<size_t>(y * kSpriteSize + x)] = {
                255, 255, 255, static_cast<uint8_t>(255 * falloff * falloff)};
        }
    }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kSpriteSize, kSpriteSize, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 pixels.data());
    // The default minifying filter expects mipmaps, and this texture has only level 0; without
    // this line it would be incomplete and could not be sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

// glClear obeys the scissor rectangle and the depth mask, so DrawCamera sets both before calling
// this.
void Clear(const Camera& camera) {
    switch (camera.ClearFlags()) {
        case CameraClear::SolidColor: {
            const Color c = camera.BackgroundColor();
            glClearColor(c.r, c.g, c.b, c.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        }
        // The colour is left alone in both cases: DrawSky later fills what the opaque meshes leave
        // open, and a depth-only camera draws over the picture already there.
        case CameraClear::Skybox:
        case CameraClear::DepthOnly:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClear::Nothing:
            break;
    }
}

// Where text of this anchor starts relative to its position, as fractions of its size.
Vec2 AnchorOffset(TextAnchor anchor) {
    // Anchors count in rows of three: the remainder picks the column, the quotient the row. Value
    // 5 is column 2, row 1 and gives {-1, -0.5}. Reordering the enum would break this.
    const int i = static_cast<int>(anchor);
    return {-0.5f * static_cast<float>(i % 3), -1.0f + 0.5f * static_cast<float>(i / 3)};
}

}  // namespace

// Needs a current GL context. Gives null when one of the programs cannot be built.
std::unique_ptr<SceneRenderer> SceneRenderer::Create() {
    std::unique_ptr<SceneRenderer> renderer(new SceneRenderer());
    if (!renderer->Build()) return nullptr;
    return renderer;
}

SceneRenderer::~SceneRenderer() {
    glDeleteVertexArrays(1, &emptyVao_);
    glDeleteTextures(1, &particleSprite_);
}

bool SceneRenderer::Build() {
    lit_ = GlProgram::Build("lit", shaders::kLitVertex, shaders::kLitFragment);
    sky_ = GlProgram::Build("sky", shaders::kSkyVertex, shaders::kSkyFragment);
    quad_ = GlProgram::Build("quad", shaders::kQuadVertex, shaders::kQuadFragment);
    // Tested only after all three were tried, so one run logs the errors of each broken program.
    if (!lit_ || !sky_ || !quad_) return false;
    const GlProgram& p = *lit_;
    // Filled by position, so this list must keep the order of the struct's members. A uniform the
    // linker dropped has location -1, which glUniform calls ignore.
    litAt_ = {p.Location("uModel"),
              p.Location("uNormalMatrix"),
              p.Location("uViewProjection"),
              p.Location("uMainTexST"),
              p.Location("uColor"),
              p.Location("uMainTex"),
              p.Location("uLit"),
              p.Location("uEmission"),
              p.Location("uEmissionColor"),
              p.Location("uEmissionMap"),
              p.Location("uGloss"),
              p.Location("uToLight"),
              p.Location("uLightColor"),
              p.Location("uAmbient"),
              p.Location("uPointCount"),
              p.Location("uPointPosition"),
              p.Location("uPointColor"),
              p.Location("uPointDirection"),
              p.Location("uCameraPosition"),
              p.Location("uFog"),
              p.Location("uFogColor"),
              p.Location("uFogDensity")};
    skyAt_ = {sky_->Location("uInverseViewProjection"), sky_->Location("uZenith"),
              sky_->Location("uHorizon"), sky_->Location("uGround")};
    quadAt_ = {quad_->Location("uViewProjection"),
               quad_->Location("uTexture"),
               quad_->Location("uAlphaOnly"),
               quad_->Location("uCameraPosition"),
               quad_->Location("uFog"),
               quad_->Location("uFogColor"),
               quad_->Location("uFogDensity")};
    // The sky is drawn without vertex buffers, but a core profile still demands a bound vertex
    // array.
    glGenVertexArrays(1, &emptyVao_);
    quads_ = std::make_unique<QuadBatch>();
    particleSprite_ = MakeParticleSprite();
    return true;
}

void SceneRenderer::Draw(int screenWidth, int screenHeight, WorldFont font) {
    lighting_ = SceneLighting::Gather();
    glEnable(GL_DEPTH_TEST);
    // The sky lies at the far plane, exactly the depth the buffer is cleared to; GL_LESS would
    // reject it.
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    // Our meshes wind clockwise seen from the front.
    glFrontFace(GL_CW);
    // The viewport does not limit glClear, the scissor does. Without it a camera covering part of
    // the screen would clear all of it.
    glEnable(GL_SCISSOR_TEST);
    for (Camera* camera : Camera::AllCamerasInDrawOrder()) {
        DrawCamera(*camera, font);
    }
    glDisable(GL_SCISSOR_TEST);
    // The last camera may have culled front faces or drawn into a texture, so the window's
    // framebuffer, full viewport and usual culling are put back.
    glCullFace(GL_BACK);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, screenWidth, screenHeight);
    // Collected only once all cameras are done, because the draw lists hold pointers to the looks
    // while a camera is drawn.
    meshes_.Collect();
    textures_.Collect();
    looks_.Collect();
}

void SceneRenderer::DrawCamera(Camera& camera, WorldFont font) {
    // Bound first, as the clear and the draws below go to whichever framebuffer is bound.
    if (const RenderTexture* target = camera.TargetTexture()) {
        glBindFramebuffer(GL_FRAMEBUFFER, textures_.Target(*target).framebuffer);
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    const Rect px = camera.PixelRect();
    const auto x = static_cast<GLint>(std::lround(px.x));
    const auto y = static_cast<GLint>(std::lround(px.y));
    const auto w = static_cast<GLsizei>(std::lround(px.width));
    const auto h = static_cast<GLsizei>(std::lround(px.height));
    // Nothing to draw, and a negative size would be a GL error. Leaving here is fine for the next
    // camera, which binds its own target.
    if (w <= 0 || h <= 0) return;
    glViewport(x, y, w, h);
    glScissor(x, y, w, h);
    // With depth writes off, glClear would leave the old depth in place.
    glDepthMask(GL_TRUE);
    Clear(camera);

    const Mat4 viewMatrix = camera.WorldToCameraMatrix();
    // The first two rows of the view matrix are the camera's right and up axes in world space;
    // DrawParticles builds its quads on them.
    const View view{camera.ProjectionMatrix() * viewMatrix,
                    camera.GetTransform().Position(),
                    {viewMatrix(0, 0), viewMatrix(0, 1), viewMatrix(0, 2)},
                    {viewMatrix(1, 0), viewMatrix(1, 1), viewMatrix(1, 2)}};
    // A mirrored view reverses the winding on screen, so the faces to drop are the ones that now
    // count as front.
    glCullFace(camera.InvertCulling() ? GL_FRONT : GL_BACK);
    CollectDraws(camera, view);
    DrawMeshes(opaque_, view, false);
    // The sky after the opaque surfaces: only the pixels they left open are shaded.
    if (camera.ClearFlags() == CameraClear::Skybox) DrawSky(view);
    // These write no depth, so a sky drawn after them would paint over them.
    DrawMeshes(transparent_, view, true);
    DrawParticles(camera, view);
    DrawTexts(camera, view, font);
}

void SceneRenderer::DrawSky(const View& view) {
    sky_->Use();
    GlProgram::Set(skyAt_.inverseViewProjection, view.viewProjection.Inverse());
    GlProgram::Set(skyAt_.zenith, lighting_.zenith);
    GlProgram::Set(skyAt_.horizon, lighting_.horizon);
    GlProgram::Set(skyAt_.ground, lighting_.ground);
    // Drawn at the far plane, where the depth test keeps it behind everything.
    glDisable(GL_CULL_FACE);
    // The sky is only tested against the depth, never stored in it.
    glDepthMask(GL_FALSE);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
}

// glUniform calls go to the program in use, so `lit_` must be bound before this. It runs once per
// list; what differs between meshes is set in DrawMesh.
void SceneRenderer::SetLightUniforms(const View& view) {
    const SceneLighting& l = lighting_;
    GlProgram::Set(litAt_.viewProjection, view.viewProjection);
    GlProgram::Set(litAt_.cameraPosition, view.position);
    GlProgram::Set(litAt_.toLight, l.toLight.Normalized());
    GlProgram::Set(litAt_.lightColor, l.lightColor);
    GlProgram::Set(litAt_.ambient, l.ambient);
    GlProgram::Set(litAt_.pointCount, l.pointCount);
    // Element i of each array lies i locations after its first. Elements past `pointCount` keep
    // the values of earlier calls, so only the count tells which ones are current.
    for (int i = 0; i < l.pointCount; ++i) {
        const auto& p = l.points[static_cast<size_t>(i)];
        glUniform4f(litAt_.pointPosition + i, p.positionRange.x, p.positionRange.y,
                    p.positionRange.z, p.positionRange.w);
        glUniform4f(litAt_.pointColor + i, p.colorCone.x, p.colorCone.y, p.colorCone.z,
                    p.colorCone.w);
        glUniform3f(litAt_.pointDirection + i, p.direction.x, p.direction.y, p.direction.z);
    }
    GlProgram::Set(litAt_.fog, l.fog ? 1 : 0);
    GlProgram::Set(litAt_.fogColor, l.fogColor);
    GlProgram::Set(litAt_.fogDensity, l.fogDensity);
    // Texture units, not texture names: DrawMesh binds the main texture on unit 0 and the emission
    // map on unit 1.
    GlProgram::Set(litAt_.mainTex, 0);
    GlProgram::Set(litAt_.emissionMap, 1);
}

// Refills the member lists for one camera; clearing them keeps their memory for the next. Both
// lists hold raw pointers, valid only for this camera's passes.
void SceneRenderer::CollectDraws(const Camera& camera, const View& view) {
    visible_.clear();
    opaque_.clear();
    transparent_.clear();
    camera.CollectVisible(visible_);
    const Frustum frustum = Frustum::FromViewProjection(view.viewProjection);
    for (const MeshRenderer* renderer : visible_) {
        const Bounds bounds = renderer->WorldBounds();
        if (!frustum.Intersects(bounds)) continue;
        const auto slots = renderer->SharedMaterials();
        // The first slot decides the look of the whole mesh. No slots, or an empty first one,
        // means the default look.
        const Material* material = slots.empty() ? nullptr : slots.front().Get();
        const MaterialLook& look = material != nullptr ? looks_.Get(*material) : DefaultLook();
        // Measured to the centre of the bounds, so the order is per object, not per triangle.
        // Blended objects at 5 and 20 are drawn 20 first, opaque ones 5 first.
        const DrawCall draw{renderer, &look, Vec3::Distance(bounds.center, view.position)};
        if (look.transparent) {
            transparent_.push_back(draw);
        } else {
            opaque_.push_back(draw);
        }
    }
    // Near to far, so the depth test spares the shading of what is hidden; blended ones far to
    // near, so each is laid over what lies behind it.
    std::sort(opaque_.begin(), opaque_.end(),
              [](const DrawCall& a, const DrawCall& b) { return a.distance < b.distance; });
    std::sort(transparent_.begin(), transparent_.end(),
              [](const DrawCall& a, const DrawCall& b) { return a.distance > b.distance; });
}

void SceneRenderer::DrawMeshes(const std::vector<DrawCall>& draws, const View& view, bool blended) {
    if (draws.empty()) return;
    lit_->Use();
    SetLightUniforms(view);
    if (blended) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Blended surfaces are still hidden by opaque ones, but must not hide each other: a nearer
        // one in the depth buffer would cut out whatever is drawn behind it later.
        glDepthMask(GL_FALSE);
    }
    for (const DrawCall& draw : draws)
        DrawMesh(draw);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void SceneRenderer::DrawMesh(const DrawCall& draw) {
    const Mesh* mesh = draw.renderer->DrawnMesh();
    // Checked before the cache is asked, so an empty mesh is never uploaded.
    if (mesh == nullptr || mesh->Indices().empty()) return;
    const GpuMesh& gpu = meshes_.Get(*mesh);
    const Mat4 model = draw.renderer->GetTransform().LocalToWorldMatrix();
    GlProgram::Set(litAt_.model, model);
    // Normals need the inverse transpose to stay perpendicular under uneven scale. Stretched by 2
    // along x, a slope along (1, -1, 0) becomes (2, -1, 0) and its normal (1, 1, 0) becomes (0.5,
    // 1, 0), whose dot product is still 0.
    GlProgram::Set(litAt_.normalMatrix, model.Inverse().Transpose());

    const MaterialLook& m = *draw.look;
    GlProgram::Set(litAt_.color, m.color);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, textures_.Get(m.mainTexture.Get()));
    // Color only carries four plain numbers here, since GlProgram has no Set for a Vec4. Every
    // mesh gets the same values.
    GlProgram::Set(litAt_.mainTexST, Color{1, 1, 0, 0});
    GlProgram::Set(litAt_.lit, m.unlit ? 0 : 1);
    GlProgram::Set(litAt_.gloss, m.gloss);
    // Set for each mesh, even when off, because uniforms keep their value from the mesh before.
    GlProgram::Set(litAt_.emission, m.emission ? 1 : 0);
    if (m.emission) {
        GlProgram::Set(litAt_.emissionColor, m.emissionColor);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, textures_.Get(m.emissionMap.Get()));
        // Back to unit 0, so that a later bind does not replace the emission map's unit by
        // accident.
        glActiveTexture(GL_TEXTURE0);
    }
    // Two-sided surfaces are seen from either side, like a flag or a strip.
    const bool twoSided = m.twoSided;
    if (twoSided) glDisable(GL_CULL_FACE);
    glBindVertexArray(gpu.vao);
    // The null pointer is an offset of 0 into the index buffer that the vertex array remembers.
    glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
    if (twoSided) glEnable(GL_CULL_FACE);
}

// Leaves blending on, and depth writes and culling off. Both callers undo this after their Flush;
// otherwise the next camera could not clear its depth.
void SceneRenderer::UseQuadProgram(const View& view, GLuint texture, bool alphaOnly) {
    quad_->Use();
    GlProgram::Set(quadAt_.viewProjection, view.viewProjection);
    GlProgram::Set(quadAt_.texture, 0);
    GlProgram::Set(quadAt_.alphaOnly, alphaOnly ? 1 : 0);
    GlProgram::Set(quadAt_.cameraPosition, view.position);
    GlProgram::Set(quadAt_.fog, lighting_.fog ? 1 : 0);
    GlProgram::Set(quadAt_.fogColor, lighting_.fogColor);
    GlProgram::Set(quadAt_.fogDensity, lighting_.fogDensity);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
}

void SceneRenderer::DrawParticles(const Camera& camera, const View& view) {
    for (const ParticleSystem* system : Entity::FindObjectsOfType<ParticleSystem>()) {
        if (!system->IsActiveAndEnabled() || !camera.DrawsLayer(system->GetEntity().Layer())) {
            continue;
        }
        for (const Particle& particle : system->Particles()) {
            const ParticleState p = system->StateOf(particle);
            // Half the size each way, so a particle of size 2 reaches 1 to either side of its
            // position and always faces the camera.
            const Vec3 r = view.right * (p.size * 0.5f);
            const Vec3 u = view.up * (p.size * 0.5f);
            const Vec3 corners[4] = {p.position - r - u, p.position + r - u, p.position + r + u,
                                     p.position - r + u};
            quads_->Add(corners, {0, 0}, {1, 1}, p.color);
        }
    }
    // All systems share one sprite and so one draw call. With nothing collected this returns
    // before any state is changed.
    if (quads_->Empty()) return;
    UseQuadProgram(view, particleSprite_, false);
    quads_->Flush();
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glDisable(GL_BLEND);
}

void SceneRenderer::DrawTexts(const Camera& camera, const View& view, WorldFont font) {
    if (font.font == nullptr) return;
    const ImFont& f = *font.font;
    for (const TextMesh* text : Entity::FindObjectsOfType<TextMesh>()) {
        if (!text->IsActiveAndEnabled() || text->Text().empty() ||
            !camera.DrawsLayer(text->GetEntity().Layer())) {
            continue;
        }
        const Transform& t = text->GetTransform();
        const float height = static_cast<float>(text->FontSize()) * text->CharacterSize() / 10.0f;
        const float scale = height / f.FontSize;
        const char* begin = text->Text().c_str();
        const char* end = begin + text->Text().size();
        // Measured at the font's own size, so the result is in the same pixels as the glyph boxes
        // below. The huge width limit and the wrap width of 0 keep the text from being cut or
        // wrapped.
        const ImVec2 size = f.CalcTextSizeA(f.FontSize, 1e9f, 0, begin, end);
        const Vec2 offset = AnchorOffset(text->Anchor());
        // Text faces the transform's -Z, so a camera looking at it reads it along +X.
        const Vec3 right = t.TransformVector(Vec3{1, 0, 0}) * scale;
        // Glyph boxes count y downwards from the top of the line, hence an axis pointing down.
        const Vec3 down = t.TransformVector(Vec3{0, -1, 0}) * scale;
        // The top-left corner of the text. An offset of {-0.5, -0.5} moves it half the width left
        // and half the height up from the position; a y offset of -1 leaves the top at the
        // position.
        const Vec3 origin =
            t.Position() - right * (size.x * -offset.x) - down * (size.y * (1.0f + offset.y));
        float penX = 0;
        for (const char* c = begin; c < end;) {
            unsigned int codepoint = 0;
            // Steps by the bytes decoded, but by at least one, so the loop ends whatever the text
            // holds.
            c += std::max(1, ImTextCharFromUtf8(&codepoint, c, end));
            const ImFontGlyph* g = f.FindGlyph(static_cast<ImWchar>(codepoint));
            if (g == nullptr) continue;
            // Y1 is the lower edge, as y grows downwards, so it comes first to keep the
            // bottom-left start QuadBatch expects. The V coordinates are swapped below to match;
            // otherwise the letters would be upside down.
            const Vec3 corners[4] = {origin + right * (penX + g->X0) + down * g->Y1,
                                     origin + right * (penX + g->X1) + down * g->Y1,
                                     origin + right * (penX + g->X1) + down * g->Y0,
                                     origin + right * (penX + g->X0) + down * g->Y0};
            quads_->Add(corners, {g->U0, g->V1}, {g->U1, g->V0}, text->GetColor());
            penX += g->AdvanceX;
        }
    }
    // Texts of all meshes share the one font texture and go out in a single call.
    if (quads_->Empty()) return;
    UseQuadProgram(view, font.texture, true);
    quads_->Flush();
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glDisable(GL_BLEND);
}

}  // namespace eng
