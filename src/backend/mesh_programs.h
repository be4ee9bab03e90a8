#pragma once
// The two programs every 3D draw goes through:
// - the surface program: vertex colour × material colour × texture, lit in flat toon bands by the
//   sun over an ambient floor (or unlit, for sprites, text and particles);
// - the hull program: the model pushed out along its corner normals in one solid colour, drawn
//   back faces only, which leaves a rim around the silhouette (the "Outline" look).
#include <string>

#include "backend/gl_program.h"

namespace mf {

// The uniforms that place a model in view, named alike in both programs' vertex shaders.
struct TransformUniforms {
    GLint model = -1, viewProjection = -1, normalMatrix = -1;

    void Find(const GlProgram& program);
};

struct SurfaceProgram {
    GlProgram program;
    TransformUniforms transform;
    GLint color = -1, shadowColor = -1, lighting = -1, textureMode = -1, texture = -1, roundDot = -1;
    GLint textOutline = -1, textOutlineTexels = -1;
    GLint sunDirection = -1, sunColor = -1, ambient = -1;

    enum Lighting { kUnlit = 0, kToon = 1 };
    enum TextureMode { kNoTexture = 0, kColorTexture = 1, kCoverageTexture = 2 };

    bool Build(std::string& error);
};

struct HullProgram {
    GlProgram program;
    TransformUniforms transform;
    GLint width = -1, color = -1;

    bool Build(std::string& error);
};

}  // namespace mf
