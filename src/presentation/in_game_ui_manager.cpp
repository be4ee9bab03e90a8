#include "presentation/in_game_ui_manager.h"

#include <string>

#include "animals/merge_manager.h"
#include "economy/inventory_manager.h"
#include "economy/resource_data.h"
#include "platform/frame_time.h"
#include "platform/scene_object.h"
#include "platform/single_instance.h"
#include "platform/ui_rect.h"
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
    if (const SceneObject* button = spawnButtonRoot.Get()) {
        buttonStartPos = button->LocalPosition();
        initScale = button->LocalScale();
    }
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

void InGameUiManager::HideButton() {
    const Vector3 down = Vector3::Up() * kSlideDistance;
    // The scene places the button kSlideDistance above its parent's origin, so the slide's end and
    // the resting point agree.
    StartRoutine(SlideRoutine(buttonStartPos, buttonStartPos - down, Vector3::Zero()));
}

void InGameUiManager::ShowButton() {
    const Vector3 down = Vector3::Up() * kSlideDistance;
    StartRoutine(SlideRoutine(buttonStartPos - down, buttonStartPos, buttonStartPos));
}

Routine InGameUiManager::SlideRoutine(Vector3 from, Vector3 to, Vector3 end) {
    constexpr float kSeconds = 0.25f;
    for (float t = 0; t < kSeconds; t += Time().SmoothedDeltaTime()) {
        if (SceneObject* button = spawnButtonRoot.Get()) button->SetLocalPosition(bounceFunc(from, to, t / kSeconds));
        co_await NextFrame{};
    }
    if (SceneObject* button = spawnButtonRoot.Get()) button->SetLocalPosition(end);
}

void InGameUiManager::BumpUI(UiRect* targetRect) {
    if (targetRect) StartRoutine(BumpRoutine(Handle<UiRect>(targetRect)));
}

// Swells to 125 % over the first half and shrinks back over the second, the shrink starting from
// the ease's midpoint.
Routine InGameUiManager::BumpRoutine(Handle<UiRect> target) {
    constexpr float kSeconds = 0.275f, kHalf = kSeconds / 2;
    const Vector3 swollen = startScale * 1.25f;
    float t = 0;
    for (; t < kHalf; t += Time().SmoothedDeltaTime()) {
        if (UiRect* rect = target.Get()) rect->Object().SetLocalScale(func(startScale, swollen, t / kHalf));
        co_await NextFrame{};
    }
    for (; t < kSeconds; t += Time().SmoothedDeltaTime()) {
        if (UiRect* rect = target.Get()) rect->Object().SetLocalScale(func(swollen, startScale, t / kSeconds));
        co_await NextFrame{};
    }
    if (UiRect* rect = target.Get()) rect->Object().SetLocalScale(Vector3::One());
}

}  // namespace mf
