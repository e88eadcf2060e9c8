/*
 * Declares the renderer that draws the scene's cameras with OpenGL. Outside code can only get one
 * from Create, because the constructor is private and copying is deleted. It then calls Draw with
 * the screen size and the font for 3-D text. The renderer owns its programs, quad batch and
 * caches; the two cache accessors lend references that end with it.
 */
#pragma once

#include <epoxy/gl.h>

#include <memory>
#include <vector>

#include "engine/backend/sdl/gl_program.h"
#include "engine/backend/sdl/gpu_mesh_cache.h"
#include "engine/backend/sdl/gpu_texture_cache.h"
#include "engine/backend/sdl/material_looks.h"
#include "engine/backend/sdl/quad_batch.h"
#include "engine/backend/sdl/scene_lighting.h"
#include "engine/math/mat4.h"

// Only a pointer to it is held here, so includers need no Dear ImGui header.
struct ImFont;

namespace eng {

class Camera;
class Material;
class MeshRenderer;

// The font 3-D text is drawn with: glyphs of the UI's atlas.
struct WorldFont {
    const ImFont* font = nullptr;
    // A GL texture name. The default 0 is never handed out for a generated texture.
    GLuint texture = 0;
};

// Draws the render model: every enabled camera in draw order into its viewport or render texture.
class SceneRenderer {
public:
    // Null (with the shader log) when our shaders do not build on this GL.
    static std::unique_ptr<SceneRenderer> Create();
    // Must run while the GL context lives, which is why SdlBackend resets the renderer before its
    // window goes.
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    void Draw(int screenWidth, int screenHeight, WorldFont font);

    GpuMeshCache& Meshes() { return meshes_; }
    // SdlBackend passes this cache on to the UI renderer right after the scene is drawn, so both
    // share its textures.
    GpuTextureCache& Textures() { return textures_; }

private:
    struct DrawCall {
        // Both pointers are borrowed, so an entry is valid only while the mesh renderer and the
        // look it points to exist.
        const MeshRenderer* renderer;
        const MaterialLook* look;
        float distance;
    };
    struct View {
        Mat4 viewProjection;
        Vec3 position;
        Vec3 right;
        Vec3 up;
    };

    // Uniform locations of the programs, looked up once.
    struct LitLocations {
        GLint model, normalMatrix, viewProjection, mainTexST, color, mainTex, lit, emission,
            emissionColor, emissionMap, gloss, toLight, lightColor, ambient, pointCount,
            pointPosition, pointColor, pointDirection, cameraPosition, fog, fogColor, fogDensity;
    };
    struct SkyLocations {
        GLint inverseViewProjection, zenith, horizon, ground;
    };
    struct QuadLocations {
        GLint viewProjection, texture, alphaOnly, cameraPosition, fog, fogColor, fogDensity;
    };

    // Leaves the programs null; keeping it private stops outside code from holding a renderer that
    // was never built.
    SceneRenderer() = default;
    bool Build();
    void DrawCamera(Camera& camera, WorldFont font);
    void DrawSky(const View& view);
    void CollectDraws(const Camera& camera, const View& view);
    void DrawMeshes(const std::vector<DrawCall>& draws, const View& view, bool blended);
    void DrawMesh(const DrawCall& draw);
    void DrawParticles(const Camera& camera, const View& view);
    void DrawTexts(const Camera& camera, const View& view, WorldFont font);
    void UseQuadProgram(const View& view, GLuint texture, bool alphaOnly);
    void SetLightUniforms(const View& view);

    std::unique_ptr<GlProgram> lit_;
    std::unique_ptr<GlProgram> sky_;
    std::unique_ptr<GlProgram> quad_;
    // The braces set each location to 0, which GL may also give to a real uniform. Its value for a
    // missing uniform is -1, so 0 does not show whether a lookup has run.
    LitLocations litAt_{};
    SkyLocations skyAt_{};
    QuadLocations quadAt_{};
    MaterialLooks looks_;
    GLuint emptyVao_ = 0;
    GpuMeshCache meshes_;
    GpuTextureCache textures_;
    std::unique_ptr<QuadBatch> quads_;
    GLuint particleSprite_ = 0;
    SceneLighting lighting_;
    std::vector<const MeshRenderer*> visible_;
    std::vector<DrawCall> opaque_;
    std::vector<DrawCall> transparent_;
};

}  // namespace eng
