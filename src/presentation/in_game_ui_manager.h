#pragma once
// The heads-up display of the farm: the coin and wood counters, the animal count, the spawn
// button with its countdown, the shop and the new-animal showcase. It reads the inventory, the
// roster and the spawn timer; the only game state it touches is one clamp of the animal count.
#include <map>
#include <string_view>

#include "economy/resource_type.h"
#include "math/easing.h"
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/routine.h"
#include "platform/template.h"
#include "platform/vector.h"

namespace mf {

class SceneObject;
class UiImage;
class UiRect;
class UiText;

class InGameUiManager : public Component {
public:
    static inline Handle<InGameUiManager> Active;
    static constexpr int kExecutionOrder = 55;

    // Editor-set references.
    Handle<UiRect> coinIconRectTransform;
    Handle<UiRect> woodIconRectTransform;
    Handle<UiRect> coinIcon;
    Handle<UiRect> woodIcon;
    Handle<UiText> coinText;
    Handle<UiText> woodTest;
    Handle<UiText> animalCountText;
    Handle<UiText> tileCountText;  // nothing writes it
    Handle<SceneObject> animalContainer;
    Handle<SceneObject> spawnButtonRoot;
    Handle<UiText> spawnButtonText;
    Handle<UiImage> spawnImageFill;
    Handle<SceneObject> shopIcon;
    Handle<SceneObject> animalShopContainer;
    const Template* animalUiTemplate = nullptr;
    Handle<UiRect> newAnimalRoot;

    // State.
    std::map<int, Handle<SceneObject>> UiSpawnedItems;
    Vector3 buttonStartPos;
    Vector3 initScale = Vector3::One();
    Vector3 targetScale = Vector3::One();
    Vector3 startScale = Vector3::One();
    MathU::Vector3EasingFunction func = nullptr;
    MathU::Vector3EasingFunction bounceFunc = nullptr;
    RoutineHandle buttonBumpRoutine;

    InGameUiManager();
    int ExecutionOrder() const override { return kExecutionOrder; }

    // Refreshes the animal count; first pulls an occupancy above the capacity back down to it.
    void UpdateAnimals();
    // Rewrites the counter of that resource from the inventory's balance.
    void UpdateResource(ResourceType type);
    // Shows the shop icon once level index 3 is reached; it stays from then on.
    void UnlockShop(int mergeIndex);
    // Makes the shop rows up to the level reached: level k is sold once level k + 3 is reached.
    void CreateAnimalShopItem(int index);
    // Opens the showcase on the animal of that level.
    void CheckForNewAnimal(int index);
    // The spawn button's press animation, restarted by every tap.
    void BumpOnTap();
    // Slide the spawn button out of the way (the shredder takes its place) and back.
    void HideButton();
    void ShowButton();
    // A short swell of a HUD element: a resource arriving, a purchase paid from it.
    void BumpUI(UiRect* targetRect);

    // How far the slide moves the button, in canvas units.
    static constexpr float kSlideDistance = 430;

protected:
    void OnCreated() override;
    void OnFirstFrame() override;
    void OnEveryFrame() override;
    void OnDestroyed() override;

private:
    void TurnTurntable();
    void ShowSpawnProgress();
    Routine ButtonBumpRoutine();
    Routine SlideRoutine(Vector3 from, Vector3 to, Vector3 end);
    Routine BumpRoutine(Handle<UiRect> target);
};

// The spawn button's countdown for that many remaining seconds: the seconds of the minute, without
// leading zeros, and "0" in the last second.
std::string_view SpawnCountdownText(float remainingSeconds, char (&buffer)[3]);

}  // namespace mf
