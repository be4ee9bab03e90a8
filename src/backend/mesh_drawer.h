#pragma once
// Draws meshes and quads with a material: picks the lighting and texture mode from the material's
// shader and texture, sets blending and depth writes from its blend mode, and keeps the GPU copies
// of meshes and textures current. Everything the world pass and the HUD pass draw goes through here.
#include <array>
#include <memory>
#include <string>

#include "backend/gpu_mesh_cache.h"
#include "backend/mesh_programs.h"
#include "backend/quad_batch.h"
#include "backend/texture_cache.h"
#include "platform/material.h"
#include "platform/matrix4x4.h"

namespace mf {

class Mesh;
class Texture;

// The sun and the ambient floor of the toon look.
struct SceneLighting {
    Vector3 towardSun = Vector3(0.35f, 1.0f, -0.55f).Normalized();
    Color sunColor{0.94f, 0.92f, 0.86f, 1};
    Color ambient{0.10f, 0.10f, 0.13f, 1};
};

struct DrawCounters {
    size_t drawCalls = 0, triangles = 0, bytesUploaded = 0;
};

class MeshDrawer {
public:
    bool Initialise(std::string& error);

    // Fixes the view and the light for the draws that follow.
    void Begin(const Matrix4x4& viewProjection, const SceneLighting& lighting, long frame);
    // The material's look, tinted by `tint` (particles carry their colour that way).
    void DrawSurface(const Mesh& mesh, const Matrix4x4& model, const Material& material, Color tint = Color::White());
    // The same for vertices already on the GPU (a batch of meshes built by the caller).
    void DrawSurface(const GpuMesh& gpu, const Matrix4x4& model, const Material& material, Color tint = Color::White());
    // Bytes the caller sent to the GPU itself, counted with the frame's.
    void CountUpload(size_t bytes) { counters_.bytesUploaded += bytes; }
    // The solid rim of the "Outline" look; call after DrawSurface of the same mesh.
    void DrawHull(const Mesh& mesh, const Matrix4x4& model, const Material& material);
    // Flushes `quads` (already in the Begin space) with the material's colour and blend, textured by
    // `texture` when given; `roundDot` fades each quad to a soft disc (untextured particles).
    void DrawQuads(QuadBatch& quads, const Material& material, const Texture* texture, bool roundDot);
    // Drops GPU copies that have not been used for a while.
    void EndFrame();

    QuadBatch& Quads() { return quads_; }
    // Starts a frame: the counters from zero, the streamed quads from their first buffer.
    void BeginFrame();
    // Since the last BeginFrame.
    DrawCounters Counters() const;

    static bool IsBlended(const Material& material) { return material.blend != BlendMode::Opaque; }
    static bool IsLit(ShaderId shader);
    // Whether `model` turns the world inside out (a negative scale), which turns triangles' winding.
    static bool IsMirrored(const Matrix4x4& model);

private:
    size_t UploadedBytes() const;
    SurfaceProgram* SurfaceFor(const SurfaceLook& look);
    SurfaceProgram* UseSurfaceProgram(const SurfaceLook& look);
    void ApplyBlend(BlendMode blend);
    void SetTextOutline(const SurfaceProgram& surface, const Material& material);
    // Binds the texture (or none) and says which texture mode the look needs for it.
    SurfaceLook BindTexture(const Texture* texture, const Material& material);
    void SetModel(const TransformUniforms& transform, const Matrix4x4& model);
    void DrawElements(const GpuMesh& gpu);

    std::array<std::unique_ptr<SurfaceProgram>, SurfaceLook::kCount> surfaces_;
    std::string buildError_;
    long viewStamp_ = 0;
    HullProgram hull_;
    GpuMeshCache meshes_;
    TextureCache textures_;
    QuadBatch quads_;
    Matrix4x4 viewProjection_;
    SceneLighting lighting_;
    long frame_ = 0;
    DrawCounters counters_;
    size_t uploadedAtReset_ = 0;
};

}  // namespace mf
