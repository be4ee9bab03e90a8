#pragma once
// The roster of the farm's animals: the catalogue of levels, the live animals, the highest level
// reached, the farm's occupancy and capacity, and the animal economy's two progressions. It spawns
// what a popped box or a merge produces, keeps the roster saved, and marks merge candidates while
// the player holds an animal. Where animals stand is the tile manager's business; merging is the
// animals' own.
#include <memory>
#include <utility>
#include <vector>

#include "economy/incremental_equation.h"
#include "economy/save_keys.h"
#include "math/easing.h"
#include "platform/component.h"
#include "platform/event.h"
#include "platform/handle.h"
#include "platform/quaternion.h"
#include "platform/routine.h"
#include "platform/template.h"
#include "platform/vector.h"

namespace mf {

class MergeAnimal;
class SavedStateReader;
class SceneObject;
class SpriteAtlas;
class Tile;

// A shop icon: one sprite of a sprite set.
struct AnimalIcon {
    std::shared_ptr<const SpriteAtlas> spriteSet;
    int spriteId = -1;
};

class MergeManager : public Component {
public:
    static inline Handle<MergeManager> Active;

    static constexpr const char* SPAWNED_ANIMAL_INDEXES = save_keys::SPAWNED_ANIMAL_INDEXES;
    static constexpr const char* SPAWNED_ANIMAL_COUNT = save_keys::SPAWNED_ANIMAL_COUNT;
    static constexpr const char* LAST_UNLOCK_ANIMAL_INDEX = save_keys::LAST_UNLOCK_ANIMAL_INDEX;
    static constexpr float kGrowInSeconds = 0.35f;

    // The highest level spawned so far; level 1 counts as reached from the first start.
    int lastUnlockedAnimalIndex = 1;

    Event<int> OnNewAnimalUnlocked;
    Event<> OnAnimalSpawned;
    Event<MergeAnimal*> OnMergeAnimalSpawned;

    // Editor-set economy: the base price of a level (at level + 1) and the coins of one farming
    // tick (at level + 1).
    IncrementalEquation cost;
    IncrementalEquation reward;

    // Editor-set content. The farm owns the templates.
    const Template* boxTemplate = nullptr;
    const Template* highLightVFX = nullptr;
    std::vector<const Template*> animalDatabase;  // index = level
    std::vector<AnimalIcon> animalIconDatabase;   // index = level

    // Animals plus unopened boxes on the farm, and how many the farm holds.
    int currentAnimals = 0;
    int animalCapacity = 0;

    // Run-time state.
    std::vector<int> activeAnimalIndexes;
    int totalSpawnedAnimals = 0;
    bool hasLoaded = false;
    std::vector<Handle<MergeAnimal>> spawnedAnimals;
    std::vector<Handle<SceneObject>> highLights;
    MathU::Vector3EasingFunction func = nullptr;
    bool highligted = false;

    MergeManager();

    // Spawns an animal of `mergeIndex` on `t` at `position`, growing in after `dur` seconds.
    // Returns nullptr, and changes nothing, for a level the catalogue has no template for.
    MergeAnimal* SpawnAnimal(int mergeIndex, Tile* t, Vector3 position, float dur);
    void AddAnimal(MergeAnimal* animal);
    void RemoveAnimal(MergeAnimal* animal);
    void HighlighWithSameLevel(int level);
    void ResetMats();

    // Whether the catalogue holds a template for `level`.
    bool HasLevel(int level) const;
    // Whether two animals of `level` may merge: the level after it exists.
    bool CanMergeLevel(int level) const { return HasLevel(level + 1); }

    // Saved levels the catalogue cannot show (a save from a larger catalogue, or a damaged one).
    // They are kept, unseen, and written back after the live roster, so no save loses them.
    const std::vector<int>& HeldBackLevels() const { return heldBackLevels_; }

    // Animals still closed in their boxes are saved with the roster and come back as animals: a box
    // bought in the shop and not yet opened when the game ends must not take its coins with it.
    void AddBoxedAnimal(int level);
    // The box of `level` opens; the animal that comes out saves the roster.
    void RemoveBoxedAnimal(int level);
    const std::vector<int>& BoxedLevels() const { return boxedLevels_; }

    void Load();
    void Save();

    // The rotation a template gives its root, read once per template and kept: effects are taken
    // from the pool "with the template's own rotation" on every farming tick.
    Quaternion TemplateRotation(const Template& recipe);

protected:
    void OnCreated() override;
    void OnFirstFrame() override;
    void OnEveryFrame() override;

private:
    int ReadLastUnlockedIndex(SavedStateReader& saved) const;
    Routine GrowInRoutine(Handle<SceneObject> animal, float wait);
    void MarkCandidate(MergeAnimal& animal);
    void RaiseUnlockIfNew(int mergeIndex);
    void DropDeadEntries();

    std::vector<int> heldBackLevels_;
    std::vector<int> boxedLevels_;
    std::vector<std::pair<const Template*, Quaternion>> templateRotations_;
};

}  // namespace mf
