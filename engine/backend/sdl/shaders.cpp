/*
 * Holds the GLSL 3.30 sources for three vertex and fragment pairs: lit meshes, the sky and
 * textured world-space quads. Within a pair the stages are joined by matching out and in names
 * such as vWorld, so a rename has to be made on both sides. The uniform names and attribute
 * locations are likewise a contract with the code that feeds them. The mesh and quad shaders use
 * the same fog formula, so both fade equally at equal distance.
 */
#include "engine/backend/sdl/shaders.h"

namespace eng::shaders {

// Normals have their own matrix because the model matrix would skew them under uneven scale; its
// translation is dropped by mat3. They are normalised per fragment, after interpolation.
// uMainTexST scales by xy and then offsets by zw: (2, 2, 0.5, 0) takes uv (0.25, 1) to (1, 2).
const std::string_view kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uNormalMatrix;
uniform mat4 uViewProjection;
uniform vec4 uMainTexST;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = mat3(uNormalMatrix) * aNormal;
    vUv = aUv * uMainTexST.xy + uMainTexST.zw;
    vColor = aColor;
    gl_Position = uViewProjection * world;
}
)";

// The arrays must match kMaxPointLights, and uPointCount must not exceed it. uToLight and
// uPointDirection are used as given, so they need unit length; the latter points away from the
// lamp. A cosine is never below -1, so the -2 marker fails the -1.5 test and skips the cone. Fade
// is squared: halfway to the range, 0.5 leaves a quarter of the light. Back faces flip their
// normal. Emission is added before fog, so glowing parts fade with distance too.
const std::string_view kLitFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform vec4 uColor;
uniform sampler2D uMainTex;
uniform bool uLit;
uniform bool uEmission;
uniform vec4 uEmissionColor;
uniform sampler2D uEmissionMap;
uniform float uGloss;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform int uPointCount;
uniform vec4 uPointPosition[8];  // xyz, range
uniform vec4 uPointColor[8];     // rgb x intensity, spot cosine (-2 for a point light)
uniform vec3 uPointDirection[8];
uniform vec3 uCameraPosition;
uniform bool uFog;
uniform vec3 uFogColor;
uniform float uFogDensity;
out vec4 fragColor;

vec3 PointLights(vec3 n, vec3 albedo) {
    vec3 sum = vec3(0.0);
    for (int i = 0; i < uPointCount; ++i) {
        vec3 toLight = uPointPosition[i].xyz - vWorld;
        float distance = length(toLight);
        float range = max(uPointPosition[i].w, 0.001);
        float fade = clamp(1.0 - distance / range, 0.0, 1.0);
        vec3 l = toLight / max(distance, 0.0001);
        if (uPointColor[i].w > -1.5) {
            float cone = dot(-l, uPointDirection[i]);
            fade *= smoothstep(uPointColor[i].w, mix(uPointColor[i].w, 1.0, 0.2), cone);
        }
        sum += albedo * uPointColor[i].rgb * max(dot(n, l), 0.0) * fade * fade;
    }
    return sum;
}

void main() {
    vec4 base = uColor * vColor * texture(uMainTex, vUv);
    vec3 rgb = base.rgb;
    if (uLit) {
        vec3 n = normalize(gl_FrontFacing ? vNormal : -vNormal);
        vec3 v = normalize(uCameraPosition - vWorld);
        float diffuse = max(dot(n, uToLight), 0.0);
        // A soft wrap keeps the unlit sides of cars readable instead of flat black.
        float wrap = max(dot(n, uToLight) * 0.5 + 0.5, 0.0) * 0.25;
        vec3 h = normalize(uToLight + v);
        float specular = pow(max(dot(n, h), 0.0), 8.0 + uGloss * 120.0) * uGloss * 0.6;
        rgb = base.rgb * (uAmbient + uLightColor * (diffuse + wrap)) +
              uLightColor * specular * step(0.0, dot(n, uToLight)) + PointLights(n, base.rgb);
    }
    if (uEmission) rgb += uEmissionColor.rgb * texture(uEmissionMap, vUv).rgb;
    if (uFog) {
        float d = length(uCameraPosition - vWorld) * uFogDensity;
        rgb = mix(uFogColor, rgb, clamp(exp(-d * d), 0.0, 1.0));
    }
    fragColor = vec4(rgb, base.a);
}
)";

// Needs no vertex buffer, just a draw of three vertices: ids 0, 1 and 2 become (-1, -1), (3, -1)
// and (-1, 3), a triangle that covers the whole screen. Depth lands at the far end, 1.0, so a
// strict less-than test against a buffer cleared to 1.0 would reject it.
const std::string_view kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vNdc = corner * 2.0 - 1.0;
    gl_Position = vec4(vNdc, 1.0, 1.0);
}
)";

// Unprojects the pixel on the near and far planes and takes the direction between them. Both
// gradients start from uHorizon at dir.y = 0, so they meet without a seam; the ground colour is
// full from dir.y = -1/6 down.
const std::string_view kSkyFragment = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
out vec4 fragColor;
void main() {
    vec4 near = uInverseViewProjection * vec4(vNdc, -1.0, 1.0);
    vec4 far = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - near.xyz / near.w);
    vec3 sky = mix(uHorizon, uZenith, pow(clamp(dir.y, 0.0, 1.0), 0.6));
    vec3 ground = mix(uHorizon, uGround, clamp(-dir.y * 6.0, 0.0, 1.0));
    fragColor = vec4(dir.y >= 0.0 ? sky : ground, 1.0);
}
)";

// Positions arrive already in world space, so there is no model matrix.
const std::string_view kQuadVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
out vec3 vWorld;
void main() {
    vUv = aUv;
    vColor = aColor;
    vWorld = aPosition;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Alpha below 0.004, which includes 1/255, is discarded and so writes no depth either. Fog changes
// the colour and leaves alpha alone.
const std::string_view kQuadFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
in vec3 vWorld;
uniform sampler2D uTexture;
uniform bool uAlphaOnly;
uniform vec3 uCameraPosition;
uniform bool uFog;
uniform vec3 uFogColor;
uniform float uFogDensity;
out vec4 fragColor;
void main() {
    vec4 t = texture(uTexture, vUv);
    // The font atlas holds coverage in alpha with white colour; particle sprites are the same.
    vec4 c = uAlphaOnly ? vec4(vColor.rgb, vColor.a * t.a) : vColor * t;
    if (c.a < 0.004) discard;
    if (uFog) {
        float d = length(uCameraPosition - vWorld) * uFogDensity;
        c.rgb = mix(uFogColor, c.rgb, clamp(exp(-d * d), 0.0, 1.0));
    }
    fragColor = c;
}
)";

}  // namespace eng::shaders
