/*
 * Manages a mesh renderer's material list and decides whether mesh and sprite renderers have
 * anything to draw. A flag tracks whether slot 0 is a private copy: OwnMaterial sets it, and both
 * setters clear it.
 */
#include "platform/renderers.h"

#include "platform/scene_object.h"
#include "platform/sprite_atlas.h"

namespace mf {

void MeshRenderer::SetSharedMaterials(std::vector<MaterialRef> materials) {
    materials_ = std::move(materials);
    // The new first material may be shared with other renderers, so the next OwnMaterial call must
    // copy again.
    ownsFirstMaterial_ = false;
}

void MeshRenderer::SetSharedMaterial(MaterialRef material) {
    ownsFirstMaterial_ = false;
    if (materials_.empty())
        materials_.push_back(std::move(material));
    else
        materials_[0] = std::move(material);
}

// Later calls return the same copy. The reference is good only while something holds that
// material, so replacing slot 0 can end it.
Material& MeshRenderer::OwnMaterial() {
    if (!ownsFirstMaterial_) {
        MaterialRef copy = materials_.empty() || !materials_[0] ? std::make_shared<Material>()
                                                                : std::make_shared<Material>(*materials_[0]);
        copy->name += " (own)";
        if (materials_.empty())
            materials_.push_back(std::move(copy));
        else
            materials_[0] = std::move(copy);
        ownsFirstMaterial_ = true;
    }
    return *materials_[0];
}

bool MeshRenderer::ShouldDraw() const {
    return visible && mesh && !mesh->IsEmpty() && !materials_.empty() && IsActiveAndEnabled();
}

// A sprite with zero alpha or an id the atlas cannot find is skipped.
bool SpriteRenderer::ShouldDraw() const {
    return visible && atlas && atlas->Find(spriteId) && color.a > 0 && IsActiveAndEnabled();
}

}  // namespace mf
