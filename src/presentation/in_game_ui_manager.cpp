#include "presentation/in_game_ui_manager.h"

#include <string>

#include "animals/merge_manager.h"
#include "platform/single_instance.h"
#include "platform/ui_text.h"

namespace mf {

InGameUiManager::InGameUiManager()
    : func(MathU::GetVector3EasingFunction(MathU::Ease::EaseInOutBack)),
      bounceFunc(MathU::GetVector3EasingFunction(MathU::Ease::EaseOutBounce)) {}

void InGameUiManager::OnCreated() { RegisterActive(Active, this); }

void InGameUiManager::OnFirstFrame() {
    if (MergeManager* roster = MergeManager::Active.Get()) roster->OnAnimalSpawned.Add(this, &InGameUiManager::UpdateAnimals);
    UpdateAnimals();
}

void InGameUiManager::UpdateAnimals() {
    MergeManager* roster = MergeManager::Active.Get();
    if (!roster) return;
    if (roster->animalCapacity < roster->currentAnimals) roster->currentAnimals = roster->animalCapacity;
    if (UiText* text = animalCountText.Get())
        text->SetText(std::to_string(roster->currentAnimals) + " / " + std::to_string(roster->animalCapacity));
}

}  // namespace mf
