/*
 * Connects the farm's state to the HUD in two ways: inventory and roster events rewrite the
 * counters, shop rows and showcase when something changes, while the spawn countdown and the
 * showcase's rotation are refreshed every frame. The first frame subscribes, records the spawn
 * button's resting position and scale, and then fills in the starting values by hand. Button
 * animations are computed from those recorded values, so they rely on the first frame having run.
 * Animations are routines that look their target up again after each wait, since it may be
 * destroyed in between.
 */
#include "presentation/in_game_ui_manager.h"

#include <cmath>
#include <string>

#include "animals/merge_manager.h"
#include "animals/shop_ui_item.h"
#include "economy/inventory_manager.h"
#include "economy/resource_data.h"
#include "land/tile_manager.h"
#include "math/math_u_interpolation.h"
#include "platform/frame_time.h"
#include "platform/quaternion.h"
#include "platform/scene.h"
#include "platform/scene_object.h"
#include "platform/single_instance.h"
#include "platform/ui_image.h"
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
    MergeManager* roster = MergeManager::Active.Get();
    if (roster) {
        roster->OnAnimalSpawned.Add(this, &InGameUiManager::UpdateAnimals);
        // A new animal reaches CreateAnimalShopItem twice, through CheckForNewAnimal and through
        // its own subscription; the second call finds the rows present and adds nothing.
        roster->OnNewAnimalUnlocked.Add(this, &InGameUiManager::CheckForNewAnimal);
        roster->OnNewAnimalUnlocked.Add(this, &InGameUiManager::UnlockShop);
        roster->OnNewAnimalUnlocked.Add(this, &InGameUiManager::CreateAnimalShopItem);
    }
    // Read before any slide or bump can move the button, since both return it to these values.
    if (SceneObject* button = spawnButtonRoot.Get()) {
        buttonStartPos = button->LocalPosition();
        initScale = button->LocalScale();
    }
    // Events report only later changes, so the present state is drawn once here. CheckForNewAnimal
    // is left out, which keeps the showcase from opening for an animal unlocked earlier.
    UpdateAnimals();
    UpdateResource(ResourceType::Coins);
    UpdateResource(ResourceType::Wood);
    if (roster) {
        UnlockShop(roster->lastUnlockedAnimalIndex);
        CreateAnimalShopItem(roster->lastUnlockedAnimalIndex);
    }
}

// Mirrors the subscriptions of OnFirstFrame; a handler added there needs its removal here. The
// managers are looked up afresh because either may already be gone.
void InGameUiManager::OnDestroyed() {
    if (InventoryManager* inventory = InventoryManager::Active.Get())
        inventory->OnResourceChanged.Remove(this, &InGameUiManager::UpdateResource);
    // The roster outliving the HUD would otherwise call into a freed HUD at its next spawn.
    if (MergeManager* roster = MergeManager::Active.Get()) {
        roster->OnAnimalSpawned.Remove(this, &InGameUiManager::UpdateAnimals);
        roster->OnNewAnimalUnlocked.Remove(this, &InGameUiManager::CheckForNewAnimal);
        roster->OnNewAnimalUnlocked.Remove(this, &InGameUiManager::UnlockShop);
        roster->OnNewAnimalUnlocked.Remove(this, &InGameUiManager::CreateAnimalShopItem);
    }
}

void InGameUiManager::OnEveryFrame() {
    TurnTurntable();
    ShowSpawnProgress();
}

void InGameUiManager::TurnTurntable() {
    SceneObject* container = animalContainer.Get();
    // The showcase only turns to be looked at.
    if (!container || container->ChildCount() == 0 || !GetScene().IsDrawn()) return;
    SceneObject& turntable = *container->Child(0);
    // At 45 degrees a second a full turn takes 8 seconds. Multiplying on the right turns the model
    // about its own up axis, even if it is tilted.
    const float degrees = 45.0f * Time().SmoothedDeltaTime();
    turntable.SetLocalRotation(turntable.LocalRotation() * Quaternion::AngleAxis(degrees, Vector3::Up()));
}

void InGameUiManager::ShowSpawnProgress() {
    const MergeManager* roster = MergeManager::Active.Get();
    const TileManager* land = TileManager::Active.Get();
    if (!roster || !land) return;
    UiImage* fill = spawnImageFill.Get();
    UiText* text = spawnButtonText.Get();
    // The comparison also covers a count above the capacity, which can stand until the next
    // UpdateAnimals clamps it. Returning here keeps the timer from overwriting the full state.
    if (roster->currentAnimals >= roster->animalCapacity) {
        if (fill) fill->SetFillAmount(1);
        if (text) text->SetText("FULL");
        return;
    }
    // With a cooldown of 10 and a timer at 4, the fill is 0.4 and the text counts the remaining 6
    // seconds.
    if (fill) fill->SetFillAmount(MathU::Remap(0, land->animalCooldown, 0, 1, land->animalTimer));
    char buffer[3];
    if (text) text->SetText(SpawnCountdownText(land->animalCooldown - land->animalTimer, buffer));
}

// The view returned points into the caller's buffer, which has to outlive it, and no terminator is
// written. 75.4 seconds gives "15" and 65.2 gives "5".
std::string_view SpawnCountdownText(float remainingSeconds, char (&buffer)[3]) {
    // The seconds field of the remaining time: whole seconds, minutes dropped, two digits.
    const long whole = static_cast<long>(std::fabs(remainingSeconds));
    const int seconds = static_cast<int>(whole % 60);
    buffer[0] = static_cast<char>('0' + seconds / 10);
    buffer[1] = static_cast<char>('0' + seconds % 10);
    // At exactly 1 second the digits are "01", and taking just the first gives "0".
    if (remainingSeconds <= 1) return {buffer, 1};
    const std::string_view field(buffer, 2);
    const size_t first = field.find_first_not_of('0');
    // At 60 seconds both digits are zero and the search finds nothing; substr would throw on npos,
    // so an empty view is returned instead.
    return first == std::string_view::npos ? std::string_view() : field.substr(first);
}

void InGameUiManager::UnlockShop(int mergeIndex) {
    if (mergeIndex > 2)
        if (SceneObject* icon = shopIcon.Get()) icon->SetActive(true);
}

void InGameUiManager::CreateAnimalShopItem(int index) {
    SceneObject* container = animalShopContainer.Get();
    if (!container || !animalUiTemplate) return;
    // Reaching index 5 asks for rows 0, 1 and 2. Rows are keyed by the level sold, so a repeated
    // call, or one that skips levels, adds just those still absent.
    for (int i = 3; i <= index; ++i) {
        const int sold = i - 3;
        if (UiSpawnedItems.contains(sold)) continue;
        SceneObject& row = GetScene().Instantiate(*animalUiTemplate, container);
        if (ShopUIItem* item = row.GetComponentInChildren<ShopUIItem>(true)) item->Init(sold);
        UiSpawnedItems[sold] = Handle<SceneObject>(&row);
    }
}

void InGameUiManager::CheckForNewAnimal(int index) {
    if (UiRect* panel = newAnimalRoot.Get()) panel->Object().SetActive(true);
    if (SceneObject* container = animalContainer.Get(); container && container->ChildCount() > 0) {
        SceneObject& turntable = *container->Child(0);
        // The showcase's children must stand in level order, as the child's position is what is
        // matched against the index. An index beyond them hides them all.
        for (size_t i = 0; i < turntable.ChildCount(); ++i) turntable.Child(i)->SetActive(static_cast<int>(i) == index);
    }
    CreateAnimalShopItem(index);
}

void InGameUiManager::BumpOnTap() {
    // Without the stop, two bumps would write the button's scale in the same frames.
    StopRoutine(buttonBumpRoutine);
    buttonBumpRoutine = StartRoutine(ButtonBumpRoutine());
}

Routine InGameUiManager::ButtonBumpRoutine() {
    constexpr float kDuration = 0.15f;
    Handle<SceneObject> button = spawnButtonRoot;
    if (!button) co_return;
    // A bump that was stopped midway leaves the button partly shrunk, so each one begins from the
    // recorded scale.
    button->SetLocalScale(initScale);
    targetScale = initScale * 0.85f;
    for (float t = 0; t < kDuration; t += Time().SmoothedDeltaTime()) {
        if (!button) co_return;
        button->SetLocalScale(func(initScale, targetScale, t / kDuration));
        co_await NextFrame{};
    }
    // The ease runs only towards 85 %, so the return to full size is a single step at the end.
    if (button) button->SetLocalScale(initScale);
}

void InGameUiManager::UpdateResource(ResourceType type) {
    InventoryManager* inventory = InventoryManager::Active.Get();
    const ResourceData* data = inventory ? inventory->GetResource(type) : nullptr;
    if (!data) return;
    // Written into a buffer on the stack: every coin tick of every animal lands here.
    static constexpr std::string_view kCoinSprite = "<sprite=0>";
    // Copying a string view adds no terminator, so the text is passed on with its explicit length:
    // the 10 characters of the sprite tag plus those of the amount.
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
    // Writes to the roster itself, not just to the label: 12 animals with a capacity of 10 become
    // 10, shown as "10 / 10".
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
    // The reverse of HideButton: a button resting at height 430 starts from 0 and comes back up.
    StartRoutine(SlideRoutine(buttonStartPos - down, buttonStartPos, buttonStartPos));
}

Routine InGameUiManager::SlideRoutine(Vector3 from, Vector3 to, Vector3 end) {
    constexpr float kSeconds = 0.25f;
    for (float t = 0; t < kSeconds; t += Time().SmoothedDeltaTime()) {
        if (SceneObject* button = spawnButtonRoot.Get()) button->SetLocalPosition(bounceFunc(from, to, t / kSeconds));
        co_await NextFrame{};
    }
    // The loop ends before the ease completes, so the final position is set outright.
    if (SceneObject* button = spawnButtonRoot.Get()) button->SetLocalPosition(end);
}

void InGameUiManager::BumpUI(UiRect* targetRect) {
    // The routine gets a handle, not the raw pointer, because the element may be destroyed while
    // the bump waits for a frame.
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
    // The clock carries on from the first half, so both halves together last 0.275 seconds.
    for (; t < kSeconds; t += Time().SmoothedDeltaTime()) {
        if (UiRect* rect = target.Get()) rect->Object().SetLocalScale(func(swollen, startScale, t / kSeconds));
        co_await NextFrame{};
    }
    if (UiRect* rect = target.Get()) rect->Object().SetLocalScale(Vector3::One());
}

}  // namespace mf
