/*
 * Carries a boxed animal's place on the farm from arrival to popping: Setup counts it and lists it
 * with the roster as boxed, and OnInteract swaps that listing for a spawned animal. Setup has to
 * run first, because the tap reads the level, tile and ground spot it stores.
 */
#include "animals/animal_box_container.h"

#include "animals/merge_manager.h"
#include "land/template_pose.h"
#include "land/tile.h"
#include "platform/object_pool.h"
#include "platform/scene.h"
#include "platform/wiring_check.h"
#include "presentation/vibration_manager.h"

namespace mf {

void AnimalBoxContainer::Setup(int animalLevelPlusOne, Tile* t, Vector3 targetGroundSpot) {
    ownerTile = Handle<Tile>(t);
    // Zero-based from here on: an argument of 1 is stored as 0.
    animalLevel = animalLevelPlusOne - 1;
    spawnPos = targetGroundSpot;
    MergeManager* roster = MergeManager::Active.Get();
    if (!MF_EXPECT_WIRED(roster, Log(), "merge manager, for a box's place on the farm")) return;
    roster->currentAnimals += 1;
    roster->AddBoxedAnimal(animalLevel);
}

void AnimalBoxContainer::OnInteract() {
    MergeManager* roster = MergeManager::Active.Get();
    if (MF_EXPECT_WIRED(roster, Log(), "merge manager, for the animal in a box")) {
        roster->RemoveBoxedAnimal(animalLevel);
        // The boxed entry is already gone by now, so when the spawn reports failure the roster is
        // saved here explicitly.
        if (!roster->SpawnAnimal(animalLevel, ownerTile.Get(), spawnPos - Vector3::Up() * kSpawnDrop, waitDur))
            roster->Save();
    }
    PlayPopEffect();
    VibrationManager::Request(HapticKind::LightImpact, Log(), "vibration manager, for a box's haptics");
    OnBoxPopped.Raise();
    GetScene().Destroy(&Object());
}

void AnimalBoxContainer::PlayPopEffect() {
    ObjectPool* pool = GetScene().Service<ObjectPool>();
    if (!MF_EXPECT_WIRED(pool, Log(), "object pool, for a box's burst") || !boxPopVFX) return;
    const TemplatePose pose = ReadTemplatePose(GetScene(), *boxPopVFX);
    SceneObject& burst = pool->Take(*boxPopVFX, Object().Position(), pose.rotation);
    pool->Return(burst, kPopEffectSeconds);
}

}  // namespace mf
