/*
 * Turns a scene into one frame: it clears the target, finds the main camera, collects what is
 * visible, draws opaque meshes, then blended items by depth, and finally the HUD. Collect fills
 * lists that both world passes read, so it must run before them, and the scene must not change in
 * between. World and HUD draws share one drawer, whose counters become the frame's statistics at
 * the end. Initialise must have succeeded before the first Render, because the HUD renderer is
 * created there.
 */
#include "backend/scene_renderer.h"

#include <algorithm>
#include <cmath>

#include "backend/gl.h"
#include "backend/hud_renderer.h"
#include "platform/camera.h"
#include "platform/particle_system.h"
#include "platform/renderers.h"
#include "platform/scene.h"
#include "platform/sprite_atlas.h"

namespace mf {
namespace {

// Depth along the view direction, not straight-line distance: from the origin looking along +z,
// the point (3, 0, 10) is at 10. Points behind the eye come out negative.
float DistanceAlong(const Vector3& eye, const Vector3& forward, const Vector3& point) {
    return Vector3::Dot(point - eye, forward);
}

}  // namespace

SceneRenderer::SceneRenderer()
    : defaultParticleMaterial_("particle", Shader::kParticle), spriteMaterial_("sprite", Shader::kSprite) {}

// Defaulted here, where HudRenderer is a complete type; the header only declares it, and
// unique_ptr needs the full type to delete it.
SceneRenderer::~SceneRenderer() = default;

bool SceneRenderer::Initialise(std::string& error) {
    if (!drawer_.Initialise(error)) return false;
    hud_ = std::make_unique<HudRenderer>();
    return true;
}

SceneRenderer::View SceneRenderer::ViewOf(const Camera& camera) {
    View view;
    view.viewMatrix = camera.ViewMatrix();
    view.viewProjection = camera.ProjectionMatrix() * view.viewMatrix;
    view.eye = camera.Position();
    // The axes come from the rotation alone, so a scale on the camera's object does not resize
    // billboards built from them.
    const Quaternion rotation = camera.Object().Rotation();
    view.forward = rotation * Vector3::Forward();
    view.right = rotation * Vector3::Right();
    view.up = rotation * Vector3::Up();
    return view;
}

void SceneRenderer::Render(Scene& scene, int width, int height) {
    ++frame_;
    stats_ = {};
    drawer_.BeginFrame();
    glViewport(0, 0, width, height);
    // glClear obeys the depth mask, and blended draws may have switched depth writes off. Without
    // this the depth buffer could keep the previous frame's values.
    glDepthMask(GL_TRUE);
    glClearColor(background.r, background.g, background.b, 1);
    glClearDepthf(1);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

    // Without a main camera the world pass is skipped, but the HUD is still drawn over the
    // background colour.
    if (const Camera* camera = Camera::Main(scene)) {
        const View view = ViewOf(*camera);
        glEnable(GL_DEPTH_TEST);
        // Fragments at equal depth pass, so when a mesh is drawn again with its next opaque
        // material the later one shows; GL_LESS would keep the first.
        glDepthFunc(GL_LEQUAL);
        glCullFace(GL_BACK);
        drawer_.Begin(view.viewProjection, lighting, frame_);
        Collect(scene, view);
        DrawOpaque();
        DrawBlended(view);
    }
    hud_->Draw(scene, drawer_, width, height, frame_);

    drawer_.EndFrame();
    // Leaves blending off and depth writes on, whatever the last draw had set.
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    // Read after the HUD has drawn, so its draw calls and triangles are included.
    stats_.drawCalls = drawer_.Counters().drawCalls;
    stats_.triangles = drawer_.Counters().triangles;
    stats_.bytesUploaded = drawer_.Counters().bytesUploaded;
}

void SceneRenderer::Collect(Scene& scene, const View& view) {
    // Clearing keeps the vectors' storage, so a scene of steady size refills them without
    // allocating.
    meshRenderers_.clear();
    spriteRenderers_.clear();
    particleSystems_.clear();
    blended_.clear();
    scene.FindAll(meshRenderers_);
    scene.FindAll(spriteRenderers_);
    scene.FindAll(particleSystems_);

    for (const MeshRenderer* renderer : meshRenderers_) {
        if (!renderer->ShouldDraw()) continue;
        ++stats_.meshRenderers;
        // Counted once per renderer above, but queued once per blended material. With an opaque, a
        // null and a blended slot, only index 2 is queued here; DrawOpaque handles slot 0 and both
        // passes skip the null.
        const auto& materials = renderer->SharedMaterials();
        for (size_t i = 0; i < materials.size(); ++i)
            if (materials[i] && MeshDrawer::IsBlended(*materials[i]))
                blended_.push_back({DistanceAlong(view.eye, view.forward, renderer->Object().Position()), 0,
                                    BlendedItem::Kind::MeshPart, renderer, static_cast<int>(i),
                                    static_cast<int>(blended_.size())});
    }
    for (const SpriteRenderer* sprite : spriteRenderers_) {
        if (!sprite->ShouldDraw()) continue;
        ++stats_.sprites;
        // Sprites are queued as blended without looking at any material. The list's size before
        // the push becomes the sequence number, so no two items share one.
        blended_.push_back({DistanceAlong(view.eye, view.forward, sprite->Object().Position()), sprite->sortingOrder,
                            BlendedItem::Kind::Sprite, sprite, 0, static_cast<int>(blended_.size())});
    }
    for (const ParticleSystem* system : particleSystems_) {
        if (!system->IsActiveAndEnabled() || !system->Renderer().enabled || system->ParticleCount() == 0) continue;
        stats_.particles += static_cast<size_t>(system->ParticleCount());
        blended_.push_back({DistanceAlong(view.eye, view.forward, system->Object().Position()),
                            system->Renderer().sortingOrder, BlendedItem::Kind::Particles, system, 0,
                            static_cast<int>(blended_.size())});
    }
    // Far first; at equal distance the higher sorting order goes on top. (std::sort, unlike a
    // stable sort, needs no scratch memory: the frame stays free of allocations.)
    std::sort(blended_.begin(), blended_.end(), [](const BlendedItem& a, const BlendedItem& b) {
        // Items of (distance, order) (8, 3), (12, 5) and (8, 1) are drawn as (12, 5), (8, 1), (8,
        // 3). Sorting order counts only when distances are exactly equal. Since sequence numbers
        // are unique, no two items tie, and an unstable sort still gives one fixed result.
        if (a.distance != b.distance) return a.distance > b.distance;
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        return a.sequence < b.sequence;
    });
}

void SceneRenderer::DrawOpaque() {
    for (const MeshRenderer* renderer : meshRenderers_) {
        if (!renderer->ShouldDraw()) continue;
        // The tests run left to right, so Take is asked only about materials that exist and are
        // opaque. What it accepts is not drawn in this loop but left to the Draw call below, which
        // must therefore follow the whole loop.
        for (const MaterialRef& material : renderer->SharedMaterials())
            if (material && !MeshDrawer::IsBlended(*material) && !stillBatches_.Take(*renderer, *material, frame_))
                DrawMeshPart(*renderer, *material);
    }
    stillBatches_.Draw(drawer_, frame_);
}

void SceneRenderer::DrawMeshPart(const MeshRenderer& renderer, const Material& material) {
    // Used by both passes. No material index is passed on, so every material draws the renderer's
    // whole mesh rather than a section of it.
    const Matrix4x4 model = renderer.Object().LocalToWorld();
    const Mesh& mesh = renderer.MeshToDraw();
    drawer_.DrawSurface(mesh, model, material);
    if (material.shader == Shader::kOutline) drawer_.DrawHull(mesh, model, material);
}

void SceneRenderer::DrawBlended(const View& view) {
    for (const BlendedItem& item : blended_) {
        // The kind tells what the untyped source points to, so it must match the type stored by
        // Collect. The material slot is not checked for null again, because Collect queued only
        // filled ones.
        switch (item.kind) {
            case BlendedItem::Kind::MeshPart: {
                const auto* renderer = static_cast<const MeshRenderer*>(item.source);
                DrawMeshPart(*renderer, *renderer->SharedMaterials()[static_cast<size_t>(item.materialIndex)]);
                break;
            }
            case BlendedItem::Kind::Sprite:
                DrawSprite(*static_cast<const SpriteRenderer*>(item.source), view);
                break;
            case BlendedItem::Kind::Particles:
                DrawParticles(*static_cast<const ParticleSystem*>(item.source), view);
                break;
        }
    }
}

void SceneRenderer::DrawSprite(const SpriteRenderer& sprite, const View& view) {
    const Sprite* region = sprite.atlas->Find(sprite.spriteId);
    const SceneObject& object = sprite.Object();
    const float halfWidth = sprite.size.x * 0.5f, halfHeight = sprite.size.y * 0.5f;
    Vector3 corners[4];
    if (sprite.billboard) {
        const Vector3 scale = object.LossyScale();
        const Vector3 centre = object.Position();
        // A billboard takes its size from the object's scale but ignores its rotation. A width of
        // 2 with scale 3 reaches 3 units to each side, and fabs keeps a negative scale from
        // mirroring the picture.
        const Vector3 right = view.right * (halfWidth * std::fabs(scale.x));
        const Vector3 up = view.up * (halfHeight * std::fabs(scale.y));
        corners[0] = centre - right - up;
        corners[1] = centre - right + up;
        corners[2] = centre + right + up;
        corners[3] = centre + right - up;
    } else {
        const Matrix4x4 model = object.LocalToWorld();
        // Here the whole matrix applies, so rotation, parents and a mirroring scale all shape the
        // quad. Both branches give the corners in the same order, starting at lower left and going
        // up, which the uvs below rely on.
        corners[0] = model.MultiplyPoint3x4({-halfWidth, -halfHeight, 0});
        corners[1] = model.MultiplyPoint3x4({-halfWidth, halfHeight, 0});
        corners[2] = model.MultiplyPoint3x4({halfWidth, halfHeight, 0});
        corners[3] = model.MultiplyPoint3x4({halfWidth, -halfHeight, 0});
    }
    // v = 0 is the atlas's top row.
    const Vector2 uvs[4] = {{region->uvMin.x, region->uvMax.y},
                            {region->uvMin.x, region->uvMin.y},
                            {region->uvMax.x, region->uvMin.y},
                            {region->uvMax.x, region->uvMax.y}};
    const Color tint = region->tint;
    const Color color{sprite.color.r * tint.r, sprite.color.g * tint.g, sprite.color.b * tint.b,
                      sprite.color.a * tint.a};
    // Each sprite is flushed on its own, because batching across sprites could break the
    // far-to-near order with other items.
    drawer_.Quads().AddQuad(corners, uvs, color);
    drawer_.DrawQuads(drawer_.Quads(), spriteMaterial_, sprite.atlas->GetTexture().get(), false);
}

void SceneRenderer::DrawParticles(const ParticleSystem& system, const View& view) {
    const ParticleRenderer& renderer = system.Renderer();
    // A system without a material gets the default one, and mesh mode without a usable mesh falls
    // back to billboards, so its particles still show.
    const Material& material = renderer.material ? *renderer.material : defaultParticleMaterial_;
    if (renderer.renderMode == ParticleRenderMode::Mesh && renderer.mesh && !renderer.mesh->IsEmpty())
        DrawMeshParticles(system, material);
    else
        DrawBillboardParticles(system, material, view);
}

void SceneRenderer::DrawBillboardParticles(const ParticleSystem& system, const Material& material, const View& view) {
    static constexpr float kDegreesToRadians = 3.14159265f / 180;
    QuadBatch& quads = drawer_.Quads();
    // The uvs span the full 0 to 1 square, which the round dot needs: the shader measures its fade
    // from (0.5, 0.5).
    const Vector2 uvs[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
    for (const Particle& particle : system.Particles()) {
        const Vector3 centre = system.WorldPosition(particle);
        const float half = system.ParticleSize(particle) * 0.5f;
        const float c = std::cos(particle.rotation * kDegreesToRadians);
        const float s = std::sin(particle.rotation * kDegreesToRadians);
        // Turns the quad within the view plane. At 90 degrees c is 0 and s is 1, so right becomes
        // the view's up and up becomes the view's left: a counterclockwise turn on screen.
        const Vector3 right = (view.right * c + view.up * s) * half;
        const Vector3 up = (view.up * c - view.right * s) * half;
        const Vector3 corners[4] = {centre - right - up, centre - right + up, centre + right + up, centre + right - up};
        quads.AddQuad(corners, uvs, system.ParticleColor(particle));
    }
    const Texture* texture = material.texture.get();
    // All of the system's particles go out in one draw, in the order the system holds them; only
    // whole systems are sorted by depth.
    drawer_.DrawQuads(quads, material, texture, texture == nullptr);
}

void SceneRenderer::DrawMeshParticles(const ParticleSystem& system, const Material& material) {
    const Mesh& mesh = *system.Renderer().mesh;
    for (const Particle& particle : system.Particles()) {
        const Color color = system.ParticleColor(particle);
        // Skipping here also drops the rim, which matters because DrawHull is not given the
        // particle's colour and so could not fade with it.
        if (color.a <= 0) continue;
        drawer_.DrawSurface(mesh, system.MeshParticleMatrix(particle), material, color);
        if (material.shader == Shader::kOutline) drawer_.DrawHull(mesh, system.MeshParticleMatrix(particle), material);
    }
}

}  // namespace mf
