#include "backend/mesh_drawer.h"

#include "platform/mesh.h"
#include "platform/texture.h"

namespace mf {
namespace {

// About four seconds at 60 frames a second: long enough that a pooled object coming back does not
// re-upload, short enough that destroyed meshes do not linger.
constexpr long kKeepUnusedFrames = 240;

float Determinant3x3(const Matrix4x4& m) {
    return m.At(0, 0) * (m.At(1, 1) * m.At(2, 2) - m.At(1, 2) * m.At(2, 1)) -
           m.At(0, 1) * (m.At(1, 0) * m.At(2, 2) - m.At(1, 2) * m.At(2, 0)) +
           m.At(0, 2) * (m.At(1, 0) * m.At(2, 1) - m.At(1, 1) * m.At(2, 0));
}

// Inverse transpose of the upper 3×3, column-major: normals stay perpendicular under squash.
void NormalMatrix(const Matrix4x4& model, float (&out)[9]) {
    const Matrix4x4 inverseTranspose = model.Inverse().Transposed();
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row) out[column * 3 + row] = inverseTranspose.At(row, column);
}

}  // namespace

bool MeshDrawer::Initialise(std::string& error) {
    if (!surface_.Build(error)) return false;
    if (!hull_.Build(error)) return false;
    return true;
}

bool MeshDrawer::IsLit(ShaderId shader) {
    return !shader.IsValid() || shader == Shader::kToon || shader == Shader::kOutline;
}

void MeshDrawer::Begin(const Matrix4x4& viewProjection, const SceneLighting& lighting, long frame) {
    viewProjection_ = viewProjection;
    lighting_ = lighting;
    frame_ = frame;
}

void MeshDrawer::UseSurfaceProgram() {
    surface_.program.Use();
    glUniformMatrix4fv(surface_.transform.viewProjection, 1, GL_FALSE, viewProjection_.m);
    const Vector3 sun = lighting_.towardSun.Normalized();
    glUniform3f(surface_.sunDirection, sun.x, sun.y, sun.z);
    glUniform3f(surface_.sunColor, lighting_.sunColor.r, lighting_.sunColor.g, lighting_.sunColor.b);
    glUniform3f(surface_.ambient, lighting_.ambient.r, lighting_.ambient.g, lighting_.ambient.b);
    glUniform1i(surface_.texture, 0);
}

void MeshDrawer::ApplyBlend(BlendMode blend) {
    if (blend == BlendMode::Opaque) {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        return;
    }
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);  // see-through things never hide what is drawn after them
    if (blend == BlendMode::Additive)
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    else
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

void MeshDrawer::BindTexture(const Texture* texture) {
    GLuint name = texture ? textures_.Prepare(*texture, frame_) : 0;
    int mode = SurfaceProgram::kNoTexture;
    if (name)
        mode = texture->Format() == TextureFormat::Alpha8 ? SurfaceProgram::kCoverageTexture
                                                          : SurfaceProgram::kColorTexture;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, name);
    glUniform1i(surface_.textureMode, mode);
}

void MeshDrawer::SetModel(const TransformUniforms& transform, const Matrix4x4& model) {
    float normal[9];
    NormalMatrix(model, normal);
    glUniformMatrix4fv(transform.model, 1, GL_FALSE, model.m);
    glUniformMatrix3fv(transform.normalMatrix, 1, GL_FALSE, normal);
    // A mirrored transform turns the winding around; keep its outside facing out.
    glFrontFace(Determinant3x3(model) < 0 ? GL_CCW : GL_CW);
}

void MeshDrawer::DrawElements(const GpuMesh& gpu) {
    glBindVertexArray(gpu.vertexArray);
    glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
    ++counters_.drawCalls;
    counters_.triangles += static_cast<size_t>(gpu.indexCount) / 3;
}

void MeshDrawer::DrawSurface(const Mesh& mesh, const Matrix4x4& model, const Material& material, Color tint) {
    const GpuMesh* gpu = meshes_.Prepare(mesh, frame_);
    if (!gpu) return;
    UseSurfaceProgram();
    ApplyBlend(material.blend);
    BindTexture(material.texture.get());
    const Color c = material.color;
    glUniform4f(surface_.color, c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a);
    glUniform3f(surface_.shadowColor, material.shadowColor.r, material.shadowColor.g, material.shadowColor.b);
    glUniform1i(surface_.lighting, IsLit(material.shader) ? SurfaceProgram::kToon : SurfaceProgram::kUnlit);
    glUniform1i(surface_.roundDot, 0);
    SetTextOutline(material);
    SetModel(surface_.transform, model);
    // Flat cards (text, sprites) are seen from either side; solid models only from outside.
    if (IsBlended(material))
        glDisable(GL_CULL_FACE);
    else
        glEnable(GL_CULL_FACE);
    if (material.overModels) glDisable(GL_DEPTH_TEST);
    DrawElements(*gpu);
    if (material.overModels) glEnable(GL_DEPTH_TEST);
}

void MeshDrawer::SetTextOutline(const Material& material) {
    const Color o = material.textOutline;
    glUniform4f(surface_.textOutline, o.r, o.g, o.b, o.a);
    glUniform1f(surface_.textOutlineTexels, material.textOutlineTexels);
}

void MeshDrawer::DrawHull(const Mesh& mesh, const Matrix4x4& model, const Material& material) {
    if (material.outlineWidth <= 0 || material.outlineColor.a <= 0) return;
    const GpuMesh* gpu = meshes_.Prepare(mesh, frame_);
    if (!gpu) return;
    hull_.program.Use();
    glUniformMatrix4fv(hull_.transform.viewProjection, 1, GL_FALSE, viewProjection_.m);
    SetModel(hull_.transform, model);
    glUniform1f(hull_.width, material.outlineWidth);
    const Color o = material.outlineColor;
    glUniform4f(hull_.color, o.r, o.g, o.b, o.a);
    ApplyBlend(o.a < 1 ? BlendMode::AlphaBlend : BlendMode::Opaque);
    // Only the far side of the swollen copy: the model itself covers the rest.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_FRONT);
    DrawElements(*gpu);
    glCullFace(GL_BACK);
}

void MeshDrawer::DrawQuads(QuadBatch& quads, const Material& material, const Texture* texture, bool roundDot) {
    if (quads.IsEmpty()) return;
    UseSurfaceProgram();
    ApplyBlend(material.blend);
    BindTexture(texture);
    const Color c = material.color;
    glUniform4f(surface_.color, c.r, c.g, c.b, c.a);
    SetTextOutline(material);
    glUniform1i(surface_.lighting, SurfaceProgram::kUnlit);
    glUniform1i(surface_.roundDot, roundDot ? 1 : 0);
    const Matrix4x4 identity;
    SetModel(surface_.transform, identity);
    glDisable(GL_CULL_FACE);
    counters_.triangles += quads.Flush();
    ++counters_.drawCalls;
}

void MeshDrawer::EndFrame() {
    meshes_.DropUnused(frame_, kKeepUnusedFrames);
    textures_.DropUnused(frame_, kKeepUnusedFrames);
}

}  // namespace mf
