#include "backend/mesh_drawer.h"

#include "platform/mesh.h"
#include "platform/texture.h"

namespace mf {
namespace {

// About four seconds at 60 frames a second: long enough that a pooled object coming back does not
// re-upload, short enough that destroyed meshes do not linger.
constexpr long kKeepUnusedFrames = 240;

// Inverse transpose of the upper 3×3, column-major: normals stay perpendicular under squash.
void NormalMatrix(const Matrix4x4& model, float (&out)[9]) {
    const Matrix4x4 inverseTranspose = model.Inverse().Transposed();
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row) out[column * 3 + row] = inverseTranspose.At(row, column);
}

}  // namespace

bool MeshDrawer::Initialise(std::string& error) {
    // The plain toon look is built now, so a driver that rejects the shaders is found at start;
    // the other looks are built the first time something wears them.
    if (!SurfaceFor(SurfaceLook{true, SurfaceLook::kNoTexture, false, false})) {
        error = buildError_;
        return false;
    }
    if (!hull_.Build(error)) return false;
    return true;
}

SurfaceProgram* MeshDrawer::SurfaceFor(const SurfaceLook& look) {
    std::unique_ptr<SurfaceProgram>& slot = surfaces_[static_cast<size_t>(look.Index())];
    if (slot) return slot->program.IsReady() ? slot.get() : nullptr;
    slot = std::make_unique<SurfaceProgram>();
    // A look the driver rejects stays empty: its draws are skipped, the rest of the frame goes on.
    if (!slot->Build(look, buildError_)) return nullptr;
    return slot.get();
}

bool MeshDrawer::IsMirrored(const Matrix4x4& m) {
    const float determinant = m.At(0, 0) * (m.At(1, 1) * m.At(2, 2) - m.At(1, 2) * m.At(2, 1)) -
                              m.At(0, 1) * (m.At(1, 0) * m.At(2, 2) - m.At(1, 2) * m.At(2, 0)) +
                              m.At(0, 2) * (m.At(1, 0) * m.At(2, 1) - m.At(1, 1) * m.At(2, 0));
    return determinant < 0;
}

bool MeshDrawer::IsLit(ShaderId shader) {
    return !shader.IsValid() || shader == Shader::kToon || shader == Shader::kOutline;
}

void MeshDrawer::Begin(const Matrix4x4& viewProjection, const SceneLighting& lighting, long frame) {
    viewProjection_ = viewProjection;
    lighting_ = lighting;
    frame_ = frame;
    ++viewStamp_;
}

// The look's program, with this view and light; null when the driver could not build it.
SurfaceProgram* MeshDrawer::UseSurfaceProgram(const SurfaceLook& look) {
    SurfaceProgram* surface = SurfaceFor(look);
    if (!surface) return nullptr;
    surface->program.Use();
    if (surface->viewStamp == viewStamp_) return surface;
    surface->viewStamp = viewStamp_;
    glUniformMatrix4fv(surface->transform.viewProjection, 1, GL_FALSE, viewProjection_.m);
    const Vector3 sun = lighting_.towardSun.Normalized();
    glUniform3f(surface->sunDirection, sun.x, sun.y, sun.z);
    glUniform3f(surface->sunColor, lighting_.sunColor.r, lighting_.sunColor.g, lighting_.sunColor.b);
    glUniform3f(surface->ambient, lighting_.ambient.r, lighting_.ambient.g, lighting_.ambient.b);
    glUniform1i(surface->texture, 0);
    return surface;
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

SurfaceLook MeshDrawer::BindTexture(const Texture* texture, const Material& material) {
    const GLuint name = texture ? textures_.Prepare(*texture, frame_) : 0;
    SurfaceLook look;
    if (name)
        look.textureMode =
            texture->Format() == TextureFormat::Alpha8 ? SurfaceLook::kCoverageTexture : SurfaceLook::kColorTexture;
    look.textRim = look.textureMode == SurfaceLook::kCoverageTexture && material.textOutline.a > 0;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, name);
    return look;
}

void MeshDrawer::SetModel(const TransformUniforms& transform, const Matrix4x4& model) {
    float normal[9];
    NormalMatrix(model, normal);
    glUniformMatrix4fv(transform.model, 1, GL_FALSE, model.m);
    glUniformMatrix3fv(transform.normalMatrix, 1, GL_FALSE, normal);
    // A mirrored transform turns the winding around; keep its outside facing out.
    glFrontFace(IsMirrored(model) ? GL_CCW : GL_CW);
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
    if (gpu) DrawSurface(*gpu, model, material, tint);
}

void MeshDrawer::DrawSurface(const GpuMesh& gpu, const Matrix4x4& model, const Material& material, Color tint) {
    SurfaceLook look = BindTexture(material.texture.get(), material);
    look.toon = IsLit(material.shader);
    SurfaceProgram* surface = UseSurfaceProgram(look);
    if (!surface) return;
    ApplyBlend(material.blend);
    const Color c = material.color;
    glUniform4f(surface->color, c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a);
    glUniform3f(surface->shadowColor, material.shadowColor.r, material.shadowColor.g, material.shadowColor.b);
    SetTextOutline(*surface, material);
    SetModel(surface->transform, model);
    // Flat cards (text, sprites) are seen from either side; solid models only from outside.
    if (IsBlended(material))
        glDisable(GL_CULL_FACE);
    else
        glEnable(GL_CULL_FACE);
    if (material.overModels) glDisable(GL_DEPTH_TEST);
    DrawElements(gpu);
    if (material.overModels) glEnable(GL_DEPTH_TEST);
}

void MeshDrawer::SetTextOutline(const SurfaceProgram& surface, const Material& material) {
    const Color o = material.textOutline;
    glUniform4f(surface.textOutline, o.r, o.g, o.b, o.a);
    glUniform1f(surface.textOutlineTexels, material.textOutlineTexels);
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
    SurfaceLook look = BindTexture(texture, material);
    look.roundDot = roundDot;
    SurfaceProgram* surface = UseSurfaceProgram(look);
    if (!surface) {
        quads.Clear();
        return;
    }
    ApplyBlend(material.blend);
    const Color c = material.color;
    glUniform4f(surface->color, c.r, c.g, c.b, c.a);
    SetTextOutline(*surface, material);
    const Matrix4x4 identity;
    SetModel(surface->transform, identity);
    glDisable(GL_CULL_FACE);
    counters_.triangles += quads.Flush();
    ++counters_.drawCalls;
}

size_t MeshDrawer::UploadedBytes() const {
    return meshes_.UploadedBytes() + textures_.UploadedBytes() + quads_.UploadedBytes();
}

DrawCounters MeshDrawer::Counters() const {
    DrawCounters counters = counters_;
    counters.bytesUploaded += UploadedBytes() - uploadedAtReset_;
    return counters;
}

void MeshDrawer::BeginFrame() {
    quads_.Rewind();
    counters_ = {};
    uploadedAtReset_ = UploadedBytes();
}

void MeshDrawer::EndFrame() {
    meshes_.DropUnused(frame_, kKeepUnusedFrames);
    textures_.DropUnused(frame_, kKeepUnusedFrames);
}

}  // namespace mf
