/*
 * Polls the active input manager each frame and keeps one label over the animal being held. The
 * text and the model's height are worked out once per pick-up, while the position follows the
 * animal every frame.
 */
#include "farm/held_level_badge.h"

#include <charconv>

#include "animals/merge_animal.h"
#include "input/input_manager.h"
#include "platform/mesh.h"
#include "platform/renderers.h"
#include "platform/scene_object.h"
#include "platform/text_label.h"

namespace mf {

void HeldLevelBadge::OnEveryFrame() {
    TextLabel* text = label.Get();
    if (!text) return;
    const InputManager* input = InputManager::Active.Get();
    const MergeAnimal* held = input && input->isHoldingAnimal ? input->holdingAnimal.Get() : nullptr;
    SceneObject& badge = text->Object();
    if (!held) {
        if (badge.ActiveSelf()) badge.SetActive(false);
        // Forgetting the animal makes the next pick-up run Show again, even for the same one.
        shown_ = Handle<MergeAnimal>();
        return;
    }
    if (shown_.Get() != held) Show(*held);
    badge.SetPosition(held->Object().Position() + Vector3{0, modelTop_ + clearance, 0});
    if (!badge.ActiveSelf()) badge.SetActive(true);
}

void HeldLevelBadge::Show(const MergeAnimal& animal) {
    shown_ = Handle<MergeAnimal>(const_cast<MergeAnimal*>(&animal));
    modelTop_ = 0;
    // The mesh's top is scaled by the model's own scale: 0.8 at scale 0.5 gives 0.4. Without a
    // mesh it stays 0.
    if (const MeshRenderer* model = animal.Object().GetComponentInChildren<MeshRenderer>(); model && model->mesh)
        modelTop_ = model->mesh->GetBounds().Max().y * model->Object().LocalScale().y;
    // Players count levels from one.
    char text[16] = "Lv ";
    // Level 3 writes "4" after the three-character prefix, giving "Lv 4". to_chars adds no
    // terminator, so the length is passed on.
    const auto end = std::to_chars(text + 3, text + sizeof text, animal.MergeLevel() + 1).ptr;
    label.Get()->SetText(std::string_view(text, static_cast<size_t>(end - text)));
}

}  // namespace mf
