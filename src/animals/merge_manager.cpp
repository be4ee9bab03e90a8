/*
 * Spawns animals from a catalogue of levels, keeps the roster of live ones in the preferences
 * store, and outlines merge candidates while the player holds an animal. Spawning, adding and
 * removing change one shared list and end in Save, which writes the live levels followed by the
 * held-back and boxed ones. Save does nothing until Load has finished, so a stored roster is read
 * before it can be overwritten. Load passes the restored levels to the tile manager for placing.
 */
#include "animals/merge_manager.h"

#include <algorithm>

#include "animals/merge_animal.h"
#include "economy/saved_state_reader.h"
#include "input/input_manager.h"
#include "land/template_pose.h"
#include "land/tile.h"
#include "land/tile_manager.h"
#include "platform/debug_log.h"
#include "platform/haptics.h"
#include "platform/object_pool.h"
#include "platform/preferences_store.h"
#include "platform/scene.h"
#include "platform/single_instance.h"
#include "platform/wiring_check.h"
#include "presentation/vibration_manager.h"

namespace mf {

namespace {

// Null when there is no input manager, when nothing is held, or when the held animal no longer
// exists.
MergeAnimal* HeldAnimal() {
    InputManager* input = InputManager::Active.Get();
    return input && input->isHoldingAnimal ? input->holdingAnimal.Get() : nullptr;
}

}  // namespace

MergeManager::MergeManager() : func(MathU::GetVector3EasingFunction(MathU::Ease::EaseOutBack)) {}

void MergeManager::OnCreated() {
    RegisterActive(Active, this);
    // Known from creation on, because the idle buildings, switched on by the tile manager's start-up
    // before the roster's, settle their first payout by it. Read quietly: Load reads it again with
    // the rest and says so if the save needed correcting.
    DebugLog quiet(1);
    SavedStateReader saved(quiet);
    lastUnlockedAnimalIndex = ReadLastUnlockedIndex(saved);
}

// The size is cast to int before the subtraction, so an empty catalogue gives -1 and not a huge
// unsigned number; max then lifts it to 1, which keeps the default of 1 in range. Five templates
// give the range 0 to 4.
int MergeManager::ReadLastUnlockedIndex(SavedStateReader& saved) const {
    const int highestLevel = std::max(1, static_cast<int>(animalDatabase.size()) - 1);
    return saved.Int(LAST_UNLOCK_ANIMAL_INDEX, 1, {0, highestLevel});
}

// The tile manager's first-frame step must have run already: it knows the capacity and places
// the restored animals.
void MergeManager::OnFirstFrame() { Load(); }

bool MergeManager::HasLevel(int level) const {
    return level >= 0 && level < static_cast<int>(animalDatabase.size()) && animalDatabase[level] != nullptr;
}

// Setup comes first, because the events and the save that follow hand on or read the animal. Save
// comes last so that it stores both the new roster entry and a newly reached highest level.
MergeAnimal* MergeManager::SpawnAnimal(int mergeIndex, Tile* t, Vector3 position, float dur) {
    if (!HasLevel(mergeIndex)) return nullptr;
    SceneObject& object = GetScene().Instantiate(*animalDatabase[mergeIndex], position, Quaternion::Euler(0, 180, 0));
    MergeAnimal* animal = object.GetComponent<MergeAnimal>();
    if (!animal) return nullptr;  // every catalogue template carries one; nothing to register otherwise
    animal->Setup(mergeIndex, t);
    RaiseUnlockIfNew(mergeIndex);
    spawnedAnimals.push_back(Handle<MergeAnimal>(animal));
    StartRoutine(GrowInRoutine(Handle<SceneObject>(&object), dur));
    OnAnimalSpawned.Raise();
    OnMergeAnimalSpawned.Raise(animal);
    Save();
    return animal;
}

// Listeners run before the field is updated, so during the event they still read the old highest
// level. With 2 reached, level 3 raises the event once; a second level 3 returns early.
void MergeManager::RaiseUnlockIfNew(int mergeIndex) {
    if (lastUnlockedAnimalIndex >= mergeIndex) return;
    OnNewAnimalUnlocked.Raise(mergeIndex);
    VibrationManager::Request(HapticKind::Success, Log(), "vibration manager, for a new animal's haptics");
    lastUnlockedAnimalIndex = mergeIndex;
}

// Holds a handle because the animal can disappear during the wait or between frames. The full
// scale is read before it is zeroed, and the animal stays at zero size through the wait.
Routine MergeManager::GrowInRoutine(Handle<SceneObject> animal, float wait) {
    SceneObject* grown = animal.Get();
    if (!grown) co_return;
    const Vector3 target = grown->LocalScale();
    grown->SetLocalScale(Vector3::Zero());
    co_await WaitSeconds(wait);
    float t = 0;
    while (t < kGrowInSeconds && animal) {
        animal->SetLocalScale(func(Vector3::Zero(), target, t / kGrowInSeconds));
        t += Time().SmoothedDeltaTime();
        co_await NextFrame{};
    }
    // The loop's last step falls short of the end: with frames of 0.1 s it stops after t = 0.3 of
    // 0.35, so the exact scale is set here.
    if (SceneObject* done = animal.Get()) done->SetLocalScale(target);
}

void MergeManager::AddAnimal(MergeAnimal* animal) {
    if (!animal) return;
    spawnedAnimals.push_back(Handle<MergeAnimal>(animal));
    Save();
}

void MergeManager::RemoveAnimal(MergeAnimal* animal) {
    const auto found = std::find_if(spawnedAnimals.begin(), spawnedAnimals.end(),
                                    [animal](const Handle<MergeAnimal>& h) { return h.Get() == animal; });
    if (found != spawnedAnimals.end()) spawnedAnimals.erase(found);
    Save();
}

// The flag turns the held state into two single steps: candidates are marked on the first frame of
// a hold and cleared on the first frame after it.
void MergeManager::OnEveryFrame() {
    InputManager* input = InputManager::Active.Get();
    if (input && input->isHoldingAnimal) {
        if (highligted) return;
        highligted = true;
        if (MergeAnimal* held = HeldAnimal()) HighlighWithSameLevel(held->MergeLevel());
    } else if (highligted) {
        highligted = false;
        ResetMats();
    }
}

void MergeManager::HighlighWithSameLevel(int level) {
    // Animals at the top of the catalogue cannot merge, so none of them is offered as a candidate.
    if (!CanMergeLevel(level)) return;
    const MergeAnimal* held = HeldAnimal();
    for (const Handle<MergeAnimal>& entry : spawnedAnimals) {
        MergeAnimal* animal = entry.Get();
        if (animal && animal != held && animal->MergeLevel() == level) MarkCandidate(*animal);
    }
}

// The outline is switched on before the pool and template are checked, so a candidate is still
// outlined when no marker can be taken.
void MergeManager::MarkCandidate(MergeAnimal& animal) {
    animal.SwitchMats(true);
    ObjectPool* pool = GetScene().Service<ObjectPool>();
    if (!MF_EXPECT_WIRED(pool, Log(), "object pool, for the merge candidates' markers") || !highLightVFX) return;
    SceneObject& marker =
        pool->Take(*highLightVFX, animal.Object().Position(), Quaternion::Identity(), &animal.Object());
    marker.SetLocalPosition(Vector3::Zero());
    highLights.push_back(Handle<SceneObject>(&marker));
}

void MergeManager::ResetMats() {
    // Covers the whole live roster, not just the marked animals, so no record of who was outlined
    // is needed.
    for (const Handle<MergeAnimal>& entry : spawnedAnimals)
        if (MergeAnimal* animal = entry.Get()) animal->SwitchMats(false);
    if (ObjectPool* pool = GetScene().Service<ObjectPool>())
        for (const Handle<SceneObject>& marker : highLights)
            if (SceneObject* m = marker.Get()) pool->Return(*m);
    highLights.clear();
}

Quaternion MergeManager::TemplateRotation(const Template& recipe) {
    for (const auto& [known, rotation] : templateRotations_)
        if (known == &recipe) return rotation;
    const Quaternion rotation = ReadTemplatePose(GetScene(), recipe).rotation;
    templateRotations_.emplace_back(&recipe, rotation);
    return rotation;
}

// A box added before Load has run is not lost: this Save is skipped, but Load leaves the boxed
// list alone and its closing Save includes it.
void MergeManager::AddBoxedAnimal(int level) {
    boxedLevels_.push_back(level);
    Save();
}

// Erases one entry per opened box: with 2, 2 and 3 boxed, opening a 2 leaves 2 and 3.
void MergeManager::RemoveBoxedAnimal(int level) {
    const auto found = std::find(boxedLevels_.begin(), boxedLevels_.end(), level);
    if (found != boxedLevels_.end()) boxedLevels_.erase(found);
}

void MergeManager::Load() {
    SavedStateReader saved(Log());
    totalSpawnedAnimals = saved.Count(SPAWNED_ANIMAL_COUNT, save_keys::SpawnedAnimalIndexKey);
    lastUnlockedAnimalIndex = ReadLastUnlockedIndex(saved);
    activeAnimalIndexes.clear();
    for (int i = 0; i < totalSpawnedAnimals; ++i)
        activeAnimalIndexes.push_back(saved.Int(save_keys::SpawnedAnimalIndexKey(i), 0, SavedRange::NotNegative()));

    heldBackLevels_.clear();
    TileManager* tiles = TileManager::Active.Get();
    if (!activeAnimalIndexes.empty()) MF_EXPECT_WIRED(tiles, Log(), "tile manager, to place the saved animals");
    // hasLoaded must stay false during a first load's loop. A Save reached from a spawn would
    // otherwise clear and refill the very list being walked here.
    for (const int level : activeAnimalIndexes) {
        if (!HasLevel(level)) {
            heldBackLevels_.push_back(level);
            continue;
        }
        if (tiles) tiles->SpawnAnimal(level + 1);
    }
    hasLoaded = true;
    Save();
}

void MergeManager::DropDeadEntries() {
    std::erase_if(spawnedAnimals, [](const Handle<MergeAnimal>& h) { return !h; });
}

void MergeManager::Save() {
    if (!hasLoaded) return;
    // Must precede the loop below, which dereferences each handle without a test.
    DropDeadEntries();  // an animal that is gone has no level to save
    activeAnimalIndexes.clear();
    for (const Handle<MergeAnimal>& animal : spawnedAnimals) activeAnimalIndexes.push_back(animal->MergeLevel());
    // Live levels 0 and 2, held-back 9 and boxed 1 are stored as 0, 2, 9, 1 with a count of 4.
    activeAnimalIndexes.insert(activeAnimalIndexes.end(), heldBackLevels_.begin(), heldBackLevels_.end());
    activeAnimalIndexes.insert(activeAnimalIndexes.end(), boxedLevels_.begin(), boxedLevels_.end());

    PreferencesStore& store = PreferencesStore::Current();
    store.SetInt(SPAWNED_ANIMAL_COUNT, static_cast<int>(activeAnimalIndexes.size()));
    store.SetInt(LAST_UNLOCK_ANIMAL_INDEX, lastUnlockedAnimalIndex);
    for (size_t i = 0; i < activeAnimalIndexes.size(); ++i)
        store.SetInt(save_keys::SpawnedAnimalIndexKey(static_cast<int>(i)), activeAnimalIndexes[i]);
}

}  // namespace mf
