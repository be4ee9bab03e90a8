// Opening a box: a tap through the input pops it into its animal, which grows in after a short
// wait; the box counted its animal when it was set up, so the pop leaves the occupancy alone.
#include <gtest/gtest.h>

#include <cmath>

#include "support/land_test_farm.h"

namespace mf::test {
namespace {

class AnimalBoxContainerTest : public LandFarmTest {
protected:
    // A box dropped by the tile manager and left to land.
    AnimalBoxContainer& LandedBox(int levelPlusOne = 1) {
        Build();
        RunFrames(1);
        farm.tileManager->SpawnBox(levelPlusOne);
        RunSeconds(2);
        EXPECT_EQ(Boxes().size(), 1u);
        return *Boxes()[0];
    }
};

TEST_F(AnimalBoxContainerTest, SetupTakesTheAnimalsPlaceAtOnce) {
    Build();
    RunFrames(1);
    ASSERT_EQ(farm.mergeManager->currentAnimals, 0);
    SceneObject& object = scene().Instantiate(templates_.box, {0, 0, 0}, Quaternion::Identity());
    AnimalBoxContainer& box = *object.GetComponent<AnimalBoxContainer>();
    box.Setup(3, farm.tiles[0], {0.5f, 0, -0.25f});

    EXPECT_EQ(box.animalLevel, 2) << "the caller passes the level plus one";
    EXPECT_EQ(box.ownerTile.Get(), farm.tiles[0]);
    EXPECT_EQ(box.spawnPos, (Vector3{0.5f, 0, -0.25f}));
    EXPECT_EQ(farm.mergeManager->currentAnimals, 1);
    EXPECT_TRUE(farm.mergeManager->spawnedAnimals.empty()) << "a boxed animal is not in the roster";
}

TEST_F(AnimalBoxContainerTest, ATapPopsTheBoxIntoALevelZeroAnimalThatGrowsInLater) {
    AnimalBoxContainer& box = LandedBox();
    const Vector3 spot = box.spawnPos;
    const Vector3 boxPosition = box.Object().Position();
    int popped = 0;
    box.OnBoxPopped.Add(this, [&] { ++popped; });
    haptics().Clear();

    FingerDown(ScreenPointOf(boxPosition));
    RunFrames(1);  // the pop comes on the touch-down; the finger need not lift over the box

    EXPECT_EQ(popped, 1);
    EXPECT_TRUE(Boxes().empty());
    ASSERT_EQ(Animals().size(), 1u);
    MergeAnimal& animal = *Animals()[0];
    EXPECT_EQ(animal.MergeLevel(), 0);
    EXPECT_EQ(animal.OwnerTile(), farm.tiles[0]);
    EXPECT_NEAR(Vector3::Distance(animal.Object().Position(), spot - Vector3{0, 0.075f, 0}), 0, 1e-5f);
    EXPECT_EQ(farm.mergeManager->currentAnimals, 1) << "counted when the box was set up";
    EXPECT_EQ(farm.mergeManager->spawnedAnimals.size(), 1u);
    EXPECT_EQ(farm.animalCount->Text(), "1 / 5");
    EXPECT_EQ(haptics().CountOf(HapticKind::LightImpact), 1u);

    // The burst plays where the box stood, with its template's own turn, for 2 s.
    const std::vector<SceneObject*> bursts = LiveEffects(templates_.pop);
    ASSERT_EQ(bursts.size(), 1u);
    EXPECT_NEAR(Vector3::Distance(bursts[0]->Position(), boxPosition), 0, 1e-5f);
    EXPECT_NEAR(std::fabs(Quaternion::Dot(bursts[0]->Rotation(), Quaternion::Euler(0, 45, 0))), 1, 1e-5f);

    // Hidden for the 0.3 s wait, then it grows in.
    RunSeconds(0.25f);
    EXPECT_EQ(animal.Object().LocalScale().x, 0.0f);
    RunSeconds(0.2f);
    EXPECT_GT(animal.Object().LocalScale().x, 0.0f);
    FingerUp();
    RunSeconds(1);
    EXPECT_NEAR(animal.Object().LocalScale().x, 1.0f, 1e-6f);
    RunSeconds(1);
    EXPECT_TRUE(LiveEffects(templates_.pop).empty()) << "the burst went back to the pool";
}

TEST_F(AnimalBoxContainerTest, ABoxOfANewLevelUnlocksItWhenPopped) {
    AnimalBoxContainer& box = LandedBox(3);
    std::vector<int> unlocked;
    farm.mergeManager->OnNewAnimalUnlocked.Add(this, [&](int level) { unlocked.push_back(level); });
    TapAt(box.Object().Position());

    EXPECT_EQ(unlocked, std::vector<int>{2});
    EXPECT_EQ(farm.mergeManager->lastUnlockedAnimalIndex, 2);
    ASSERT_EQ(Animals().size(), 1u);
    EXPECT_EQ(Animals()[0]->MergeLevel(), 2);
}

// A box bought in the shop cost coins: closed when the game ends, it comes back as its animal, and
// an opened one comes back once, as the animal it became.
TEST_F(AnimalBoxContainerTest, AClosedBoxComesBackAsItsAnimalAfterARestart) {
    LandedBox(3);
    ASSERT_EQ(farm.mergeManager->currentAnimals, 1);
    Rebuild();
    RunFrames(1);
    EXPECT_TRUE(Boxes().empty());
    ASSERT_EQ(Animals().size(), 1u);
    EXPECT_EQ(Animals()[0]->MergeLevel(), 2);
    EXPECT_EQ(farm.mergeManager->currentAnimals, 1);
}

TEST_F(AnimalBoxContainerTest, AnOpenedBoxComesBackOnceAsTheAnimalItBecame) {
    AnimalBoxContainer& box = LandedBox(2);
    TapAt(box.Object().Position());
    RunSeconds(1);
    ASSERT_EQ(Animals().size(), 1u);
    Rebuild();
    RunFrames(1);
    ASSERT_EQ(Animals().size(), 1u);
    EXPECT_EQ(Animals()[0]->MergeLevel(), 1);
    EXPECT_EQ(farm.mergeManager->currentAnimals, 1);
}

}  // namespace
}  // namespace mf::test
