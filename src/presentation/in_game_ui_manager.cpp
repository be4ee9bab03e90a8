#include "presentation/in_game_ui_manager.h"

#include <string>

#include "animals/merge_manager.h"
#include "economy/inventory_manager.h"
#include "economy/resource_data.h"
#include "platform/single_instance.h"
#include "platform/ui_text.h"

namespace mf {

InGameUiManager::InGameUiManager()
    : func(MathU::GetVector3EasingFunction(MathU::Ease::EaseInOutBack)),
      bounceFunc(MathU::GetVector3EasingFunction(MathU::Ease::EaseOutBounce)) {}

void InGameUiManager::OnCreated() { RegisterActive(Active, this); }

void InGameUiManager::OnFirstFrame() {
    if (InventoryManager* inventory = InventoryManager::Active.Get())
        inventory->OnResourceChanged.Add(this, &InGameUiManager::UpdateResource);
    if (MergeManager* roster = MergeManager::Active.Get())
        roster->OnAnimalSpawned.Add(this, &InGameUiManager::UpdateAnimals);
    UpdateAnimals();
    UpdateResource(ResourceType::Coins);
    UpdateResource(ResourceType::Wood);
}

void InGameUiManager::OnDestroyed() {
    if (InventoryManager* inventory = InventoryManager::Active.Get())
        inventory->OnResourceChanged.Remove(this, &InGameUiManager::UpdateResource);
    // The roster outliving the HUD would otherwise call into a freed HUD at its next spawn.
    if (MergeManager* roster = MergeManager::Active.Get())
        roster->OnAnimalSpawned.Remove(this, &InGameUiManager::UpdateAnimals);
}

void InGameUiManager::UpdateResource(ResourceType type) {
    InventoryManager* inventory = InventoryManager::Active.Get();
    const ResourceData* data = inventory ? inventory->GetResource(type) : nullptr;
    if (!data) return;
    // Written into a buffer on the stack: every coin tick of every animal lands here.
    static constexpr std::string_view kCoinSprite = "<sprite=0>";
    char line[kCoinSprite.size() + AmountText::kCapacity + 1];
    const AmountText amount = data->CurrentResourceCount().Text("F2");
    if (type == ResourceType::Coins) {
        kCoinSprite.copy(line, kCoinSprite.size());
        amount.View().copy(line + kCoinSprite.size(), amount.length);
        if (UiText* text = coinText.Get()) text->SetText(std::string_view(line, kCoinSprite.size() + amount.length));
    } else if (type == ResourceType::Wood) {
        if (UiText* text = woodTest.Get()) text->SetText(amount.View());
    }
}

void InGameUiManager::UpdateAnimals() {
    MergeManager* roster = MergeManager::Active.Get();
    if (!roster) return;
    if (roster->animalCapacity < roster->currentAnimals) roster->currentAnimals = roster->animalCapacity;
    if (UiText* text = animalCountText.Get())
        text->SetText(std::to_string(roster->currentAnimals) + " / " + std::to_string(roster->animalCapacity));
}

}  // namespace mf
