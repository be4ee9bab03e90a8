#include "animals/animal_box_container.h"

#include "animals/merge_manager.h"
#include "land/template_pose.h"
#include "land/tile.h"
#include "platform/object_pool.h"
#include "platform/scene.h"
#include "presentation/vibration_manager.h"

namespace mf {

void AnimalBoxContainer::Setup(int animalLevelPlusOne, Tile* t, Vector3 targetGroundSpot) {
    ownerTile = Handle<Tile>(t);
    animalLevel = animalLevelPlusOne - 1;
    if (MergeManager* roster = MergeManager::Active.Get()) roster->currentAnimals += 1;
    spawnPos = targetGroundSpot;
}

void AnimalBoxContainer::OnInteract() {
    if (MergeManager* roster = MergeManager::Active.Get())
        roster->SpawnAnimal(animalLevel, ownerTile.Get(), spawnPos - Vector3::Up() * kSpawnDrop, waitDur);
    PlayPopEffect();
    if (VibrationManager* haptics = VibrationManager::Active.Get()) haptics->Haptic(HapticKind::LightImpact);
    OnBoxPopped.Raise();
    GetScene().Destroy(&Object());
}

void AnimalBoxContainer::PlayPopEffect() {
    ObjectPool* pool = GetScene().Service<ObjectPool>();
    if (!pool || !boxPopVFX) return;
    const TemplatePose pose = ReadTemplatePose(GetScene(), *boxPopVFX);
    SceneObject& burst = pool->Take(*boxPopVFX, Object().Position(), pose.rotation);
    pool->Return(burst, kPopEffectSeconds);
}

}  // namespace mf
