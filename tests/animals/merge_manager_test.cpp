// The roster: unlocks, saving and rebuilding the farm, damaged saves, candidate marks, grow-in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "animals_fixture.h"
#include "platform/object_pool.h"

namespace mf::test {
namespace {

// Checks that the roster of animals survives in the preferences store and that its events, merge
// marks and grow-in follow each spawn, hold and removal. The helpers read and write the same keys
// as the game, so a test can prepare a save, restart the farm and compare what was rebuilt with
// what was written back. Loading happens in the first frame after a farm is built, so a prepared
// save has an effect only through a restart. The test catalogue has four levels, 0 to 3, which
// sets the borders used in the cases.
std::string IndexKey(int i) { return std::string(MergeManager::SPAWNED_ANIMAL_INDEXES) + std::to_string(i); }

std::vector<int> LevelsOf(const std::vector<MergeAnimal*>& animals) {
    std::vector<int> levels;
    for (const MergeAnimal* a : animals) levels.push_back(a->MergeLevel());
    return levels;
}

// Reads as many indexes as the saved count says, so keys left over from a longer roster do not
// show. Without a count the result is empty, and a missing index reads as 0.
std::vector<int> SavedRoster(const PreferencesStore& store) {
    std::vector<int> levels;
    const int count = store.GetInt(MergeManager::SPAWNED_ANIMAL_COUNT, 0);
    for (int i = 0; i < count; ++i) levels.push_back(store.GetInt(IndexKey(i), 0));
    return levels;
}

// Replaces the count, the last unlocked level and the first indexes; keys beyond the new count
// stay as they were.
void WriteSave(PreferencesStore& store, const std::vector<int>& levels, int lastUnlocked) {
    store.SetInt(MergeManager::SPAWNED_ANIMAL_COUNT, static_cast<int>(levels.size()));
    store.SetInt(MergeManager::LAST_UNLOCK_ANIMAL_INDEX, lastUnlocked);
    for (size_t i = 0; i < levels.size(); ++i) store.SetInt(IndexKey(static_cast<int>(i)), levels[i]);
}

// An animal without a renderer counts as not outlined.
bool IsOutlined(const MergeAnimal& animal) {
    return animal.rend && animal.rend->SharedMaterial()->shader == Shader::kOutline;
}

// Counts the direct children that were taken from the pool for exactly this template, compared by
// address, and that are switched on; a marker that is switched off adds nothing.
int MarkersOn(const MergeAnimal& animal, const Template& marker) {
    int count = 0;
    for (const SceneObject* child : animal.Object().Children()) {
        const auto* pooled = child->GetComponent<PooledInstance>();
        count += pooled && pooled->Recipe() == &marker && child->ActiveSelf();
    }
    return count;
}

class MergeManagerTest : public AnimalsFixture {};

TEST_F(MergeManagerTest, FirstStartUnlocksOnlyAtTheFirstLevelTwoSpawn) {
    EXPECT_TRUE(roster().spawnedAnimals.empty());
    // A fresh store starts with level 1 as the last unlocked, so spawning levels 0 and 1 announces
    // nothing.
    EXPECT_EQ(roster().lastUnlockedAnimalIndex, 1);
    std::vector<int> unlocked;
    roster().OnNewAnimalUnlocked.Add(this, [&](int level) { unlocked.push_back(level); });

    farm().PlaceAnimal(0, {-1, 0, 0});
    farm().PlaceAnimal(1, {0, 0, 0});
    RunSeconds(0.5f);
    EXPECT_TRUE(unlocked.empty());
    EXPECT_EQ(haptics().CountOf(HapticKind::Success), 0u);

    farm().PlaceAnimal(2, {1, 0, 0});
    RunSeconds(0.5f);
    // The second animal of level 2 is no longer new, so the event and the haptic must both stay at
    // one.
    farm().PlaceAnimal(2, {1, 0, 1});
    RunSeconds(0.5f);
    EXPECT_EQ(unlocked, std::vector<int>{2});
    EXPECT_EQ(haptics().CountOf(HapticKind::Success), 1u);
    EXPECT_EQ(roster().lastUnlockedAnimalIndex, 2);
    EXPECT_EQ(store().GetInt(MergeManager::LAST_UNLOCK_ANIMAL_INDEX, -1), 2);
}

TEST_F(MergeManagerTest, TappingABoxOfANewLevelUnlocksItWithOneSuccessHaptic) {
    std::vector<int> unlocked;
    roster().OnNewAnimalUnlocked.Add(this, [&](int level) { unlocked.push_back(level); });
    const Vector3 spot{1, 0, 0};
    SceneObject& box = scene().Instantiate(catalogue().box, spot, Quaternion::Identity());
    box.GetComponent<AnimalBoxContainer>()->Setup(3, farm().tiles[0], spot);  // level 2, counted from 1
    RunFrames(1);

    // The tap is aimed a quarter unit above the ground point, at the box's body.
    Tap(farm().ScreenPointOf(spot + Vector3{0, 0.25f, 0}));
    RunSeconds(1);
    EXPECT_EQ(unlocked, std::vector<int>{2});
    EXPECT_EQ(haptics().CountOf(HapticKind::Success), 1u);
    EXPECT_EQ(LevelsOf(farm().LiveAnimals()), std::vector<int>{2});
    // Setup counted the boxed animal and the pop must not count it again, or this would be 2.
    EXPECT_EQ(roster().currentAnimals, 1);
    EXPECT_EQ(SavedRoster(store()), std::vector<int>{2});
}

TEST_F(MergeManagerTest, EverySpawnRaisesBothEventsInOrderAndSaves) {
    std::string order;
    MergeAnimal* announced = nullptr;
    // Each listener appends its own letter, so the string records the order of the two events as
    // well as how often each came.
    roster().OnAnimalSpawned.Add(this, [&] { order += 'A'; });
    roster().OnMergeAnimalSpawned.Add(this, [&](MergeAnimal* a) {
        order += 'M';
        announced = a;
    });
    MergeAnimal& animal = farm().PlaceAnimal(1, {0, 0, 0});
    EXPECT_EQ(order, "AM");
    EXPECT_EQ(announced, &animal);
    EXPECT_EQ(SavedRoster(store()), std::vector<int>{1});
    // The spawn itself leaves the occupancy alone: the box had counted the animal.
    EXPECT_EQ(roster().currentAnimals, 1);
}

TEST_F(MergeManagerTest, RosterIsSavedAndRebuiltOnTheNextStart) {
    farm().PlaceAnimal(0, {-1, 0, 0});
    farm().PlaceAnimal(0, {0, 0, 0});
    farm().PlaceAnimal(3, {1, 0, 0});
    RunSeconds(0.5f);
    EXPECT_EQ(store().GetInt(MergeManager::SPAWNED_ANIMAL_COUNT, -1), 3);
    EXPECT_EQ(SavedRoster(store()), (std::vector<int>{0, 0, 3}));

    RestartFarm();
    const std::vector<MergeAnimal*> rebuilt = farm().LiveAnimals();
    EXPECT_EQ(LevelsOf(rebuilt), (std::vector<int>{0, 0, 3}));
    EXPECT_EQ(roster().currentAnimals, 3);
    EXPECT_EQ(roster().lastUnlockedAnimalIndex, 3);
    for (const MergeAnimal* animal : rebuilt) {
        // All three were placed on the first tile, and the rebuilt ones must belong to it again.
        EXPECT_EQ(animal->OwnerTile(), farm().tiles[0]);
        // The exact spots are not compared with the old ones; the animals only have to stand
        // within 3 units of the origin on x and z.
        const Vector3 p = animal->Object().Position();
        EXPECT_LE(std::abs(p.x), 3.0f);
        EXPECT_LE(std::abs(p.z), 3.0f);
    }
    // Rebuilding saves the same list again, so a restart neither doubles nor reorders it.
    EXPECT_EQ(SavedRoster(store()), (std::vector<int>{0, 0, 3}));
}

TEST_F(MergeManagerTest, AShrunkRosterLeavesItsOldKeysUnread) {
    farm().PlaceAnimal(2, {-1, 0, 0});
    MergeAnimal& gone = farm().PlaceAnimal(1, {0, 0, 0});
    farm().PlaceAnimal(0, {1, 0, 0});
    // Removing the middle one moves the last animal's level from index 2 to index 1. The count
    // falls to 2 while the key for index 2 keeps its old value, which the restart must ignore.
    roster().RemoveAnimal(&gone);
    EXPECT_EQ(SavedRoster(store()), (std::vector<int>{2, 0}));
    EXPECT_TRUE(store().HasKey(IndexKey(2)));

    RestartFarm();
    EXPECT_EQ(LevelsOf(farm().LiveAnimals()), (std::vector<int>{2, 0}));
}

// Saved levels the catalogue cannot show (4 levels here) are kept, unseen, and written back, so
// neither this start nor the next save loses them.
// A level from a larger catalogue is kept for it; a negative level is no level of any catalogue and
// is read as the first, with a line on the log.
TEST_F(MergeManagerTest, LevelsBeyondTheCatalogueAreKeptInTheSaveButNotPlaced) {
    // Of these four, 1 and 0 are placed as they are, -2 is placed as level 0, and 99 is held back.
    WriteSave(store(), {1, 99, -2, 0}, 3);
    RestartFarm();

    EXPECT_EQ(LevelsOf(farm().LiveAnimals()), (std::vector<int>{1, 0, 0}));
    // A held-back level takes no place on the farm.
    EXPECT_EQ(roster().currentAnimals, 3);
    EXPECT_EQ(roster().HeldBackLevels(), (std::vector<int>{99}));
    // Held-back levels are written after the placed ones, so 99 moves from second place to the
    // end.
    EXPECT_EQ(SavedRoster(store()), (std::vector<int>{1, 0, 0, 99}));
    EXPECT_TRUE(log().Contains("save: SPAWNED_ANIMAL_INDEXES2 held -2, outside 0 to 2147483647; read as 0"));

    farm().PlaceAnimal(2, {0, 0, 1});
    // The new animal goes in before the held-back level, which stays last.
    EXPECT_EQ(SavedRoster(store()), (std::vector<int>{1, 0, 0, 2, 99}));

    RestartFarm();
    EXPECT_EQ(LevelsOf(farm().LiveAnimals()), (std::vector<int>{1, 0, 0, 2}));
    EXPECT_EQ(SavedRoster(store()), (std::vector<int>{1, 0, 0, 2, 99}));
}

TEST_F(MergeManagerTest, SpawningALevelWithoutTemplateChangesNothing) {
    int spawned = 0;
    roster().OnAnimalSpawned.Add(this, [&] { ++spawned; });
    // Level 4 is the first one past the catalogue and -1 the first one below it; both must return
    // null before any event, unlock or roster change.
    EXPECT_EQ(roster().SpawnAnimal(4, farm().tiles[0], {0, 0, 0}, 0), nullptr);
    EXPECT_EQ(roster().SpawnAnimal(-1, farm().tiles[0], {0, 0, 0}, 0), nullptr);
    EXPECT_EQ(spawned, 0);
    EXPECT_TRUE(roster().spawnedAnimals.empty());
    EXPECT_EQ(roster().lastUnlockedAnimalIndex, 1);
}

// The same calm farm with room for only three animals.
class SmallFarmTest : public AnimalsFixture {
protected:
    static TestFarmOptions ThreePlaces() { return AnimalTiles({Vector3::Zero()}, 3, 3); }
    SmallFarmTest() : AnimalsFixture(CalmAnimals(), ThreePlaces()) {}
};

TEST_F(SmallFarmTest, SavedAnimalsBeyondTheCapacityAreDroppedByTheSaveThatEndsLoading) {
    WriteSave(store(), {0, 1, 2, 3, 0}, 3);
    RestartFarm();
    // The first three in saved order get the places. The other two are gone from the save as well,
    // unlike levels the catalogue cannot show, which are kept.
    EXPECT_EQ(LevelsOf(farm().LiveAnimals()), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(SavedRoster(store()), (std::vector<int>{0, 1, 2}));
}

TEST_F(MergeManagerTest, HoldingAnAnimalMarksEveryOtherOfItsLevelAndReleaseUnmarks) {
    MergeAnimal& held = farm().PlaceAnimal(2, {-2, 0, 0});
    MergeAnimal& twin = farm().PlaceAnimal(2, {0, 0, 0});
    MergeAnimal& triplet = farm().PlaceAnimal(2, {2, 0, 0});
    MergeAnimal& younger = farm().PlaceAnimal(1, {0, 0, 2});
    RunSeconds(0.5f);
    const Template& marker = catalogue().highlight;

    Grab(held);
    // Carries the held animal to empty ground, away from the others, so that the release later
    // cannot merge it.
    DragTo(farm().ScreenPointOf(Vector3{-2, 0, -2}));
    EXPECT_TRUE(roster().highligted);
    EXPECT_TRUE(IsOutlined(twin));
    EXPECT_TRUE(IsOutlined(triplet));
    EXPECT_FALSE(IsOutlined(younger));
    EXPECT_EQ(MarkersOn(twin, marker), 1);
    EXPECT_EQ(MarkersOn(triplet, marker), 1);
    EXPECT_EQ(MarkersOn(held, marker), 0);
    EXPECT_EQ(MarkersOn(younger, marker), 0);
    // One marker each for the twin and the triplet; the held animal gets none.
    EXPECT_EQ(roster().highLights.size(), 2u);

    // Marks are made once per hold: an animal arriving meanwhile is not marked.
    MergeAnimal& late = farm().PlaceAnimal(2, {0, 0, -2});
    RunFrames(2);
    EXPECT_EQ(MarkersOn(late, marker), 0);

    Release();
    EXPECT_FALSE(roster().highligted);
    for (const MergeAnimal* a : {&held, &twin, &triplet, &younger, &late}) EXPECT_FALSE(IsOutlined(*a));
    EXPECT_TRUE(roster().highLights.empty());
    // Both markers wait in the pool after the release instead of being destroyed.
    EXPECT_EQ(world().Pool().IdleCount(marker), 2);
    EXPECT_EQ(MarkersOn(twin, marker), 0);

    // The next hold takes the markers back out of the pool instead of building new ones.
    Grab(twin);
    EXPECT_EQ(world().Pool().IdleCount(marker), 0);
    // With the twin held, the others of level 2 are the first animal, the triplet and the late
    // arrival. Two markers come from the pool and the third has to be new.
    EXPECT_EQ(roster().highLights.size(), 3u);
    Release();
}

TEST_F(MergeManagerTest, AnimalsOfTheLastLevelAreNotOfferedAsCandidates) {
    MergeAnimal& held = farm().PlaceAnimal(3, {-1, 0, 0});
    MergeAnimal& twin = farm().PlaceAnimal(3, {1, 0, 0});
    RunSeconds(0.5f);
    Grab(held);
    // The flag is set for the hold even though nobody is marked, so it does not tell whether there
    // are candidates.
    EXPECT_TRUE(roster().highligted);
    EXPECT_FALSE(IsOutlined(twin));
    EXPECT_TRUE(roster().highLights.empty());
    Release();
}

TEST_F(MergeManagerTest, GrowInWaitsThenOvershootsAndSettlesOnTheTemplateScale) {
    const float target = AnimalsCatalogue::kAnimalScale;
    // Called directly, not through PlaceAnimal, so that the test chooses the 0.3 s wait itself.
    MergeAnimal& animal = *roster().SpawnAnimal(0, farm().tiles[0], {0, 0, 0}, 0.3f);
    SceneObject& object = animal.Object();
    EXPECT_EQ(object.LocalScale(), Vector3::Zero());
    // The full size is known from the start, while the object itself is still scaled to zero.
    EXPECT_EQ(animal.startSize, Vector3::One() * target);

    RunSeconds(0.25f);
    EXPECT_EQ(object.LocalScale(), Vector3::Zero());
    float largest = 0;
    // 40 frames are about 0.67 s, enough for the last 0.05 s of the wait and the whole 0.35 s of
    // growing.
    for (int i = 0; i < 40; ++i) {
        RunFrames(1);
        largest = std::max(largest, object.LocalScale().x);
    }
    EXPECT_GT(largest, target * 1.01f);  // the back ease overshoots before it settles
    // The scale must end exactly on the target, with no remainder left by the ease.
    EXPECT_EQ(object.LocalScale(), Vector3::One() * target);
}

TEST_F(MergeManagerTest, AnAnimalDestroyedDuringItsGrowInEndsTheRoutine) {
    // Other routines may already be running, so the test compares with this count and not with
    // zero.
    const size_t before = scene().Routines().ActiveCount();
    MergeAnimal& animal = *roster().SpawnAnimal(0, farm().tiles[0], {0, 0, 0}, 0);
    RunFrames(5);  // inside the 0.35 s grow
    EXPECT_GT(animal.Object().LocalScale().x, 0.0f);
    scene().Destroy(&animal.Object());
    // Half a second, longer than the grow would have taken, so a routine that went on would touch
    // the destroyed animal in this time.
    RunFrames(30);
    EXPECT_EQ(scene().Routines().ActiveCount(), before);

    // The roster lets go of it at its next save.
    farm().PlaceAnimal(1, {1, 0, 0});
    EXPECT_EQ(SavedRoster(store()), std::vector<int>{1});
}

}  // namespace
}  // namespace mf::test
