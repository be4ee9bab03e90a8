#pragma once
// The components the renderer draws each frame.
//
// MeshRenderer: one mesh drawn once per material of its list, in list order, all with the object's
// world matrix. A second material therefore draws the same mesh again on top, which is how an
// extra outline pass is added to a model.
//
// SpriteRenderer: one region of the sprite atlas on a quad in the object's x-y plane (facing -z), or
// turned to face the camera when `billboard` is set.
//
// A renderer is drawn when it is enabled, its object is active in the hierarchy, `visible` is set,
// and it has something to draw (see ShouldDraw).
#include <memory>
#include <vector>

#include "platform/component.h"
#include "platform/material.h"
#include "platform/mesh.h"

namespace mf {

class SpriteAtlas;

// Rewrites a renderer's mesh from a shape of its own (a swell, a lattice). The renderer asks it to bring
// the mesh up to date only when the mesh is about to be drawn, so a run that draws nothing never pays
// for deforming, and a frame that changed nothing pays for one comparison.
class MeshDeformer {
public:
    virtual ~MeshDeformer() = default;
    virtual void BringUpToDate() = 0;
};

class MeshRenderer final : public Component {
public:
    MeshRenderer() = default;
    MeshRenderer(std::shared_ptr<Mesh> mesh_, MaterialRef material) : mesh(std::move(mesh_)) {
        if (material) materials_.push_back(std::move(material));
    }

    std::shared_ptr<Mesh> mesh;
    // A switch for hiding the model without disabling the component (and anything reading it).
    bool visible = true;

    const std::vector<MaterialRef>& SharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<MaterialRef> materials);
    // The first material, or null.
    Material* SharedMaterial() const { return materials_.empty() ? nullptr : materials_[0].get(); }
    void SetSharedMaterial(MaterialRef material);
    // A material only this renderer uses: the first time, slot 0 is replaced by a copy of the shared
    // one (or a fresh toon material), so changing its colour or shader does not change every other
    // model that shares the original.
    Material& OwnMaterial();

    bool ShouldDraw() const;

    // For one that keeps this renderer off without looking at it every frame: its after-frame step
    // is woken (Component::WakeAfterFrame) whenever the renderer is turned on again or goes.
    void WakeWhenTurnedOn(Component& keeper) { offKeeper_ = Handle<Component>(&keeper); }

    // At most one deformer writes this renderer's mesh; it registers and unregisters itself.
    void SetDeformer(MeshDeformer* deformer) { deformer_ = deformer; }
    // What the renderer draws: the mesh, brought up to date by its deformer first.
    const Mesh& MeshToDraw() const {
        if (deformer_) deformer_->BringUpToDate();
        return *mesh;
    }

protected:
    void OnEnabled() override { WakeOffKeeper(); }
    void OnDestroyed() override { WakeOffKeeper(); }

private:
    void WakeOffKeeper() const {
        if (Component* keeper = offKeeper_.Get()) keeper->WakeAfterFrame();
    }

    MeshDeformer* deformer_ = nullptr;
    Handle<Component> offKeeper_;
    std::vector<MaterialRef> materials_;
    bool ownsFirstMaterial_ = false;
};

class SpriteRenderer : public Component {
public:
    std::shared_ptr<SpriteAtlas> atlas;
    int spriteId = -1;
    Color color = Color::White();
    Vector2 size = Vector2::One();  // world units, before the object's scale
    bool billboard = false;
    bool visible = true;
    // Drawn in this order among transparent things at equal depth; higher on top.
    int sortingOrder = 0;

    bool ShouldDraw() const;
};

}  // namespace mf
