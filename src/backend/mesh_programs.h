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

// The parts of the surface program's fragment work a draw needs. Each mix is a program of its own:
// a software rasteriser pays every branch of an all-in-one shader on every fragment, so a plain
// toon block would cost as much as an outlined glyph.
struct SurfaceLook {
    enum TextureMode { kNoTexture = 0, kColorTexture = 1, kCoverageTexture = 2 };
    static constexpr int kCount = 3 * 2 * 2 * 2;

    bool toon = false;  // lit in bands by the sun; otherwise the colour as given
    int textureMode = kNoTexture;
    bool textRim = false;   // a coverage texture's glyphs wear the material's text outline
    bool roundDot = false;  // each quad fades to a soft disc (untextured particles)

    int Index() const;  // 0 .. kCount - 1, one per mix
};

struct SurfaceProgram {
    GlProgram program;
    TransformUniforms transform;
    GLint color = -1, shadowColor = -1, texture = -1;
    GLint textOutline = -1, textOutlineTexels = -1;
    GLint sunDirection = -1, sunColor = -1, ambient = -1;
    long viewStamp = -1;  // which Begin's view and light this program holds

    bool Build(const SurfaceLook& look, std::string& error);
};

struct HullProgram {
    GlProgram program;
    TransformUniforms transform;
    GLint width = -1, color = -1;

    bool Build(std::string& error);
};

}  // namespace mf
