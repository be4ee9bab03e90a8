// The spawn timer, the spawn button, and where new boxes and restored animals are placed.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "economy/ppfs.h"
#include "support/land_test_farm.h"

namespace mf::test {
namespace {

using TileSetup = LandTileSetup;
// The third value is how many animals the tile can hold; it feeds the capacity behind texts such
// as "1 / 5".
constexpr TileSetup kUnlockedAnimal{TileType::Animal, true, 5};
constexpr TileSetup kLockedAnimal{TileType::Animal, false, 5};

// Fixture whose timer stays still until a test calls StartTimer, so each test can set the timer
// and the animal counts by hand first.
class SpawnTimerTest : public LandFarmTest {
protected:
    void StartTimer() { farm.tileManager->StartRoutine(farm.tileManager->CheckForAnimalRoutine()); }
    // Call it after Build, because it subscribes to the tile manager of the farm that exists at
    // that moment. Boxes raised earlier are not recorded.
    void CountBoxEvents() {
        farm.tileManager->OnBoxSpawned.Add(this, [this](AnimalBoxContainer* box) { raised.push_back(box); });
    }
    // Runs frames while the timer is still filling; returns how many.
    int RunUntilTimerFull(int limit = 2000) {
        int frames = 0;
        // The loop ends on the frame the timer reaches the cooldown, before the box is dropped, so
        // callers run one more frame to see the spawn. The limit keeps a timer that does not move
        // from looping forever.
        while (farm.tileManager->animalTimer < farm.tileManager->animalCooldown && frames < limit) {
            RunFrames(1);
            ++frames;
        }
        return frames;
    }
    std::vector<AnimalBoxContainer*> raised;
};

TEST_F(SpawnTimerTest, StandsStillUntilItIsStarted) {
    Build({.animalCooldown = 0.5f, .animalTimer = 0.25f});
    // Two seconds is far longer than the 0.25 s left to fill, so an unchanged value shows that the
    // routine, not the manager's normal update, moves the timer.
    RunSeconds(2);
    EXPECT_FLOAT_EQ(farm.tileManager->animalTimer, 0.25f);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(SpawnTimerTest, AFullTimerDropsABoxFromThePipeTheFrameAfter) {
    Build({.animalCooldown = 0.5f});
    RunFrames(1);
    CountBoxEvents();
    StartTimer();

    const int fillFrames = RunUntilTimerFull();
    // The tolerance leaves room for the step that already runs inside StartTimer and for float
    // sums that reach the cooldown a frame early or late.
    EXPECT_NEAR(fillFrames, 0.5f / kDt, 1.5f);
    EXPECT_FLOAT_EQ(farm.tileManager->animalTimer, 0.5f) << "held at the cooldown";
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(farm.bulge->amount.x, 0.0f);

    RunFrames(1);
    ASSERT_EQ(Boxes().size(), 1u);
    AnimalBoxContainer* box = Boxes()[0];
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0], box);
    // Levels are stored from zero, so the timer's box is of the lowest level, the same as one from
    // SpawnBox(1).
    EXPECT_EQ(box->animalLevel, 0);
    EXPECT_EQ(box->ownerTile.Get(), farm.tiles[0]);
    EXPECT_LT(Vector3::Distance(box->Object().Position(), farm.pipe->Object().Position()), 0.1f)
        << "the box leaves from the pipe's mouth";
    EXPECT_EQ(farm.mergeManager->currentAnimals, 1);
    EXPECT_EQ(farm.animalCount->Text(), "1 / 5");
    EXPECT_NEAR(farm.tileManager->animalTimer, kDt, 1e-5f) << "restarted from 0 in the same step";
    RunFrames(1);
    EXPECT_GT(farm.bulge->amount.x, 0.0f) << "the pipe swells for the box";

    // The next box comes one cooldown later: the spawn step, the frame above and the refill.
    const int refillFrames = RunUntilTimerFull();
    // The spawn step leaves kDt in the timer and the swelling frame adds another, so the refill
    // starts two frames in. At 60 frames a second that is about 28 + 2 = 30.
    EXPECT_NEAR(refillFrames + 2, 0.5f / kDt, 1.5f);
    RunFrames(1);
    EXPECT_EQ(Boxes().size(), 2u);
    EXPECT_EQ(raised.size(), 2u);
}

TEST_F(SpawnTimerTest, AFullFarmGetsNoBoxNoSwellAndNoEventButTheTimerRestarts) {
    Build({.tiles = {kUnlockedAnimal, kLockedAnimal}, .animalCooldown = 0.5f});
    RunFrames(1);
    // The counter alone is set to 5, with no animal standing on the land, so a refusal here comes
    // from the count and not from a lack of space.
    farm.mergeManager->currentAnimals = farm.mergeManager->animalCapacity;
    CountBoxEvents();
    StartTimer();

    RunUntilTimerFull();
    RunFrames(1);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_TRUE(raised.empty());
    EXPECT_EQ(farm.bulge->amount.x, 0.0f);
    EXPECT_EQ(farm.mergeManager->currentAnimals, 5);
    EXPECT_NEAR(farm.tileManager->animalTimer, kDt, 1e-5f);

    // Room again: the next fill brings a box.
    farm.mergeManager->currentAnimals = 4;
    RunUntilTimerFull();
    RunFrames(1);
    EXPECT_EQ(Boxes().size(), 1u);
}

TEST_F(SpawnTimerTest, ACooldownOfZeroDropsOneBoxPerFrameInsteadOfHanging) {
    // A timer at 0 already meets a cooldown of 0, so each step spawns. The routine has to give the
    // frame back after a spawn, or the start would not return.
    Build({.animalCooldown = 0.0f});
    RunFrames(1);
    StartTimer();  // the first step spawns at once, inside the start
    EXPECT_EQ(Boxes().size(), 1u);
    RunFrames(2);
    // One box from the start plus one for each of the two frames makes three.
    EXPECT_EQ(Boxes().size(), 3u);
}

// A tap adds one second to the timer. The haptic flag says whether that pushes it strictly past
// the cooldown of 10.
struct TapCase {
    float timerBefore;
    float timerAfter;
    bool haptic;
};

TEST_F(SpawnTimerTest, ATapPastTheCooldownBuzzesAndEitherWayTheNextStepSpawns) {
    const TapCase cases[] = {
        {9.0f, 10.0f, false},  // exactly full is not past it
        {9.5f, 10.5f, true},   // no upper limit on the tap
        {3.0f, 4.0f, false},
    };
    for (const TapCase& c : cases) {
        SCOPED_TRACE(c.timerBefore);
        // Each case gets a fresh farm and an empty haptic record, so boxes and buzzes from the
        // case before are not counted again.
        Restart();
        haptics().Clear();
        Build({.animalCooldown = 10});
        RunFrames(1);
        StartTimer();
        // Set after StartTimer, because the start runs a first step that would change the value.
        farm.tileManager->animalTimer = c.timerBefore;

        farm.tileManager->ReduceSpawnTimer();
        EXPECT_FLOAT_EQ(farm.tileManager->animalTimer, c.timerAfter);
        EXPECT_EQ(haptics().CountOf(HapticKind::MediumImpact), c.haptic ? 1u : 0u);
        // The total equals the medium count, so a tap sets off no other kind of buzz.
        EXPECT_EQ(haptics().Played().size(), c.haptic ? 1u : 0u);

        RunFrames(1);
        // Spawning needs the timer at or past the cooldown, while the buzz needs it past. So 9 + 1
        // = 10 spawns silently, and 9.5 + 1 = 10.5 does both. The extra 0.5 is not carried into
        // the next fill.
        const bool full = c.timerAfter >= 10;
        EXPECT_EQ(Boxes().size(), full ? 1u : 0u);
        if (full) {
            EXPECT_NEAR(farm.tileManager->animalTimer, kDt, 1e-5f);
        }
    }
}

// ---- Where boxes and animals go ---------------------------------------------------------------

class PlacementTest : public SpawnTimerTest {
protected:
    static bool InsideTileArea(const Tile& tile, Vector3 p) {
        // Extents are half sizes measured from the tile's centre. The height has to match the
        // tile's own position almost exactly.
        const Vector3 c = tile.Object().Position(), e = tile.tileBounds.extents;
        return std::fabs(p.x - c.x) <= e.x && std::fabs(p.z - c.z) <= e.z && std::fabs(p.y - c.y) < 1e-5f;
    }
};

TEST_F(PlacementTest, BoxesGoOnlyToUnlockedAnimalTilesUntilTheFarmIsFull) {
    Build({.tiles = {kUnlockedAnimal, {TileType::Tree, true}, kUnlockedAnimal, kLockedAnimal}});
    RunFrames(1);
    ASSERT_EQ(farm.mergeManager->animalCapacity, 10);
    CountBoxEvents();

    std::set<const Tile*> used;
    // Two unlocked animal tiles of 5 give room for 10, so the last two of these twelve calls have
    // to be refused without an event.
    for (int i = 0; i < 12; ++i) {
        farm.tileManager->SpawnBox(1);
        RunFrames(1);
    }
    const std::vector<AnimalBoxContainer*> boxes = Boxes();
    ASSERT_EQ(boxes.size(), 10u);
    EXPECT_EQ(raised.size(), 10u);
    for (AnimalBoxContainer* box : boxes) {
        const Tile* tile = box->ownerTile.Get();
        ASSERT_TRUE(tile == farm.tiles[0] || tile == farm.tiles[2]);
        // The target spot is checked rather than the box's position, since a box starts its way at
        // the pipe.
        EXPECT_TRUE(InsideTileArea(*tile, box->spawnPos));
        used.insert(tile);
    }
    EXPECT_EQ(used.size(), 2u) << "a random tile each time";
    EXPECT_EQ(farm.mergeManager->currentAnimals, 10);
    EXPECT_EQ(farm.animalCount->Text(), "10 / 10");
}

TEST_F(PlacementTest, ABoxOfAHigherLevelCarriesThatLevel) {
    Build();
    RunFrames(1);
    // The argument counts levels from 1 and the box stores them from 0, so 3 becomes 2. The box
    // exists as soon as the call returns.
    farm.tileManager->SpawnBox(3);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0]->animalLevel, 2);
}

TEST_F(PlacementTest, AnAnimalIsPlacedDirectlyWithoutPipeBoxOrEvent) {
    Build();
    RunFrames(1);
    CountBoxEvents();
    farm.tileManager->SpawnAnimal(2);

    ASSERT_EQ(Animals().size(), 1u);
    MergeAnimal* animal = Animals()[0];
    EXPECT_EQ(animal->MergeLevel(), 1);
    EXPECT_EQ(animal->OwnerTile(), farm.tiles[0]);
    EXPECT_TRUE(InsideTileArea(*farm.tiles[0], animal->Object().Position()));
    EXPECT_EQ(farm.mergeManager->currentAnimals, 1);
    ASSERT_EQ(farm.mergeManager->spawnedAnimals.size(), 1u);
    EXPECT_EQ(farm.mergeManager->spawnedAnimals[0].Get(), animal);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_TRUE(raised.empty());
    // A box makes the pipe swell by the frame after it appears, so a frame has to pass before a
    // flat pipe means anything.
    RunFrames(1);
    EXPECT_EQ(farm.bulge->amount.x, 0.0f);
    EXPECT_EQ(farm.animalCount->Text(), "1 / 5");
}

TEST_F(PlacementTest, AnimalsPlacedInOneFrameEachGetAFreeSpot) {
    Build({.tiles = {{TileType::Animal, true, 40}}, .tileSize = {1, 0.2f, 1}});
    RunFrames(1);
    // No frame runs between these calls, so each placement has to notice animals that were added
    // moments earlier in the same frame.
    for (int i = 0; i < 12; ++i) farm.tileManager->SpawnAnimal(1);

    const std::vector<MergeAnimal*> animals = Animals();
    ASSERT_EQ(animals.size(), 12u);
    // Each spot was tested against the animals already standing: a 0.075 sphere touches none of
    // their 0.3 boxes.
    for (size_t a = 0; a < animals.size(); ++a)
        for (size_t b = a + 1; b < animals.size(); ++b) {
            const Vector3 d = animals[a]->Object().Position() - animals[b]->Object().Position();
            EXPECT_GT(std::max(std::fabs(d.x), std::fabs(d.z)), 0.15f + TileManager::kSpotCheckRadius) << a << " " << b;
        }
}

TEST_F(PlacementTest, TheRosterRestoresNoMoreAnimalsThanTheLandHolds) {
    // The save is written before Build because the roster is read during start-up. Seven animals
    // are stored for land that holds five.
    store().SetInt(MergeManager::SPAWNED_ANIMAL_COUNT, 7);
    for (int i = 0; i < 7; ++i) store().SetInt(save_keys::SpawnedAnimalIndexKey(i), i % 3);
    Build({.tiles = {kUnlockedAnimal, kLockedAnimal}});
    RunFrames(1);

    EXPECT_EQ(Animals().size(), 5u);
    EXPECT_EQ(farm.mergeManager->currentAnimals, 5);
    EXPECT_EQ(farm.animalCount->Text(), "5 / 5");
    // The stored count is cut to 5 as well, so the two surplus animals are not counted on the next
    // start.
    EXPECT_EQ(store().GetInt(MergeManager::SPAWNED_ANIMAL_COUNT), 5);
}

TEST_F(PlacementTest, WithoutAHudPlacementsStillCount) {
    Build({.withHud = false});
    RunFrames(1);
    farm.tileManager->SpawnBox(1);
    farm.tileManager->SpawnAnimal(1);
    EXPECT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Animals().size(), 1u);
    // A box that has not been opened takes up a place just as an animal does, so one of each makes
    // 2.
    EXPECT_EQ(farm.mergeManager->currentAnimals, 2);
}

}  // namespace
}  // namespace mf::test
