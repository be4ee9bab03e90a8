/*
 * Holds the GLSL for lit or unlit surfaces and for solid rims, and builds it into programs whose
 * uniform locations are kept for drawing. One fragment text serves every surface look: defines
 * placed ahead of it choose its parts, and Index gives each mix its own number. The locations are
 * looked up only after a program has built. Both kinds of program share Find, so their vertex
 * shaders must keep the same names for the three transform uniforms.
 */
#include "backend/mesh_programs.h"

#include <string>

namespace mf {
namespace {

// The normal leaves here without being normalised, because interpolation would spoil its length
// anyway; the fragment shader normalises it for each fragment.
const char* const kSurfaceVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
out vec3 vNormal;
out vec4 vColor;
out vec2 vUv;
void main() {
    vNormal = uNormalMatrix * aNormal;
    vColor = aColor;
    vUv = aUv;
    gl_Position = uViewProjection * (uModel * vec4(aPosition, 1.0));
}
)";

// Three flat bands (sunlit, half, shade) with a sliver of smoothing at each edge so the steps do
// not shimmer. Shade is tinted, never black: the farm stays bright even on its dark sides.
// TOON, TEXTURE_MODE, TEXT_RIM and ROUND_DOT are defined ahead of this text for each look.
const char* const kSurfaceFragment = R"(
precision mediump float;
in vec3 vNormal;
in vec4 vColor;
in vec2 vUv;
uniform vec4 uColor;
uniform vec3 uShadowColor;
uniform sampler2D uTexture;
uniform vec4 uTextOutline;
uniform float uTextOutlineTexels;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
out vec4 fragColor;

// The most glyph coverage within the outline's reach: eight directions at the full and half reach.
float Rim(vec2 uv) {
    vec2 step = uTextOutlineTexels / vec2(textureSize(uTexture, 0));
    float rim = 0.0;
    for (int i = 0; i < 8; ++i) {
        float a = float(i) * 0.785398;
        vec2 d = vec2(cos(a), sin(a)) * step;
        rim = max(rim, max(texture(uTexture, uv + d).r, texture(uTexture, uv + d * 0.5).r));
    }
    return rim;
}

float Band(float ndl) {
    float half_ = smoothstep(0.02, 0.08, ndl);
    float full = smoothstep(0.55, 0.61, ndl);
    return 0.55 * half_ + 0.45 * full;
}

void main() {
    vec4 albedo = vColor * uColor;
#if TEXTURE_MODE == 1
    albedo *= texture(uTexture, vUv);
#elif TEXTURE_MODE == 2
    float fill = texture(uTexture, vUv).r;
#if TEXT_RIM
    float rim = Rim(vUv);
    albedo.rgb = mix(uTextOutline.rgb, albedo.rgb, fill);
    albedo.a *= max(fill, rim * uTextOutline.a);
#else
    albedo.a *= fill;
#endif
#endif
#if ROUND_DOT
    albedo.a *= 1.0 - smoothstep(0.7, 1.0, length(vUv - vec2(0.5)) * 2.0);
#endif
    if (albedo.a <= 0.002) discard;
    vec3 rgb = albedo.rgb;
#if TOON
    vec3 n = normalize(gl_FrontFacing ? vNormal : -vNormal);
    float band = Band(dot(n, uSunDirection));
    rgb *= uAmbient + uSunColor * mix(uShadowColor, vec3(1.0), band);
#endif
    fragColor = vec4(rgb, albedo.a);
}
)";

// The defines that pick a look's parts out of the fragment shader's text.
std::string LookHeader(const SurfaceLook& look) {
    // GLSL ES wants #version ahead of everything else, so it opens this header and the fragment
    // text carries none of its own. The flags are written as 0 or 1 because that text tests them
    // with #if.
    return "#version 300 es\n#define TOON " + std::to_string(look.toon ? 1 : 0) + "\n#define TEXTURE_MODE " +
           std::to_string(look.textureMode) + "\n#define TEXT_RIM " + std::to_string(look.textRim ? 1 : 0) +
           "\n#define ROUND_DOT " + std::to_string(look.roundDot ? 1 : 0) + "\n";
}

// The push comes after uModel, so uWidth is in world units and a larger model does not get a
// thicker rim. A corner with a near-zero normal stays in place, which avoids dividing by zero.
const char* const kHullVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 4) in vec3 aHullNormal;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
uniform float uWidth;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vec3 n = uNormalMatrix * aHullNormal;
    float len = length(n);
    if (len > 1e-6) world.xyz += n / len * uWidth;
    gl_Position = uViewProjection * world;
}
)";

const char* const kHullFragment = R"(#version 300 es
precision mediump float;
uniform vec4 uColor;
out vec4 fragColor;
void main() { fragColor = uColor; }
)";

}  // namespace

void TransformUniforms::Find(const GlProgram& program) {
    model = program.Uniform("uModel");
    viewProjection = program.Uniform("uViewProjection");
    normalMatrix = program.Uniform("uNormalMatrix");
}

// Packs the mix into one number, texture mode highest. A coverage texture with a rim but no dot or
// toon gives ((2 * 2 + 1) * 2 + 0) * 2 + 0 = 20, and the largest mix gives 23, kCount - 1. A new
// flag needs a step here and a factor in kCount.
int SurfaceLook::Index() const {
    return ((textureMode * 2 + (textRim ? 1 : 0)) * 2 + (roundDot ? 1 : 0)) * 2 + (toon ? 1 : 0);
}

bool SurfaceProgram::Build(const SurfaceLook& look, std::string& error) {
    const std::string fragment = LookHeader(look) + kSurfaceFragment;
    if (!program.Build(kSurfaceVertex, fragment.c_str(), error)) return false;
    transform.Find(program);
    // GL has no location for a uniform the chosen defines leave unused, such as the sun's without
    // TOON. Setting a uniform at location -1 is silently ignored.
    color = program.Uniform("uColor");
    shadowColor = program.Uniform("uShadowColor");
    texture = program.Uniform("uTexture");
    textOutline = program.Uniform("uTextOutline");
    textOutlineTexels = program.Uniform("uTextOutlineTexels");
    sunDirection = program.Uniform("uSunDirection");
    sunColor = program.Uniform("uSunColor");
    ambient = program.Uniform("uAmbient");
    return true;
}

bool HullProgram::Build(std::string& error) {
    if (!program.Build(kHullVertex, kHullFragment, error)) return false;
    transform.Find(program);
    width = program.Uniform("uWidth");
    color = program.Uniform("uColor");
    return true;
}

}  // namespace mf
