#pragma once
// Draws one frame: the scene graph through the main camera, then the HUD canvases on top.
//
// World pass order: opaque meshes (toon, unlit, and the "Outline" rim after its model), then
// everything that blends — text, sprites, see-through meshes and particles — from far to near,
// so floating text and puffs fade over the farm rather than punching holes in it.
#include <memory>
#include <string>
#include <vector>

#include "backend/mesh_drawer.h"
#include "backend/still_batches.h"
#include "platform/matrix4x4.h"

namespace mf {

class Camera;
class HudRenderer;
class MeshRenderer;
class ParticleSystem;
class Scene;
class SpriteRenderer;

struct FrameStats {
    size_t drawCalls = 0, triangles = 0;
    size_t bytesUploaded = 0;  // meshes, textures and streamed quads sent to the GPU this frame
    size_t meshRenderers = 0, sprites = 0, particles = 0;
};

class SceneRenderer {
public:
    SceneRenderer();
    ~SceneRenderer();
    bool Initialise(std::string& error);
    void Render(Scene& scene, int width, int height);

    // What shows where nothing is drawn: a soft sky seen past the farm's edge.
    Color background = Color::Hex(0x9ADCF0);
    SceneLighting lighting;
    const FrameStats& LastFrame() const { return stats_; }

private:
    struct View {
        Matrix4x4 viewMatrix, viewProjection;
        Vector3 eye, forward, right, up;
    };
    struct BlendedItem {
        enum class Kind : uint8_t { MeshPart, Sprite, Particles };
        float distance = 0;
        int sortingOrder = 0;
        Kind kind = Kind::MeshPart;
        const void* source = nullptr;
        int materialIndex = 0;
        int sequence = 0;  // collection order: the last tie-break, so the order never flickers
    };

    static View ViewOf(const Camera& camera);
    void Collect(Scene& scene, const View& view);
    void DrawOpaque();
    void DrawBlended(const View& view);
    void DrawMeshPart(const MeshRenderer& renderer, const Material& material);
    void DrawSprite(const SpriteRenderer& sprite, const View& view);
    void DrawParticles(const ParticleSystem& system, const View& view);
    void DrawBillboardParticles(const ParticleSystem& system, const Material& material, const View& view);
    void DrawMeshParticles(const ParticleSystem& system, const Material& material);

    MeshDrawer drawer_;
    StillBatches stillBatches_;
    std::unique_ptr<HudRenderer> hud_;
    long frame_ = 0;
    FrameStats stats_;
    Material defaultParticleMaterial_;
    Material spriteMaterial_;
    // Reused every frame.
    std::vector<MeshRenderer*> meshRenderers_;
    std::vector<SpriteRenderer*> spriteRenderers_;
    std::vector<ParticleSystem*> particleSystems_;
    std::vector<BlendedItem> blended_;
};

}  // namespace mf
