// The steps after the land piece need a tree to pull; until the farm has trees the tutorial ends
// with the land piece.
#include "platform/ui_image.h"
#include "tutorial/tutorial_manager.h"

namespace mf {

void TutorialManager::ToggleTreePluckTutorial() { FinishWithoutTree(); }

void TutorialManager::FinishWithoutTree() {
    Show(shredderHoleImage, false);
    Show(treeHoleImage, false);
    HideHand();
    StopAllRoutines();
    step_ = TutorialStep::Done;
}

void TutorialManager::UnsubscribeTreeHooks() {}

}  // namespace mf
