/*
 * Copies the panel's in-hierarchy state onto the card after each frame; an empty panel handle
 * counts as closed.
 */
#include "farm/showcase_card.h"

#include "platform/scene_object.h"
#include "platform/ui_rect.h"

namespace mf {

void ShowcaseCard::OnAfterFrame() {
    SceneObject* shown = card.Get();
    if (!shown) return;
    const bool open = panel && panel->Object().ActiveInHierarchy();
    if (shown->ActiveSelf() != open) shown->SetActive(open);
}

}  // namespace mf
