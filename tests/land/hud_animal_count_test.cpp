// The HUD's animal count as the land and the roster change it.
#include <gtest/gtest.h>

#include "support/land_test_farm.h"

namespace mf::test {
namespace {

class HudAnimalCountTest : public LandFarmTest {};

TEST_F(HudAnimalCountTest, DrawsTheCountAtStartAndAfterEverySpawn) {
    Build();
    RunFrames(1);
    EXPECT_EQ(farm.animalCount->Text(), "0 / 5");

    // A spawn of the roster's own (a merge's result) refreshes the count through its event.
    farm.mergeManager->currentAnimals = 2;
    farm.mergeManager->SpawnAnimal(0, farm.tiles[0], farm.tiles[0]->Object().Position(), 0);
    EXPECT_EQ(farm.animalCount->Text(), "2 / 5");
}

TEST_F(HudAnimalCountTest, AnOccupancyAboveTheCapacityIsPulledBackToIt) {
    Build();
    RunFrames(1);
    farm.mergeManager->currentAnimals = 8;
    farm.hud->UpdateAnimals();
    EXPECT_EQ(farm.mergeManager->currentAnimals, 5);
    EXPECT_EQ(farm.animalCount->Text(), "5 / 5");
}

TEST_F(HudAnimalCountTest, AHudWithoutItsTextOrRosterDoesNothing) {
    Build();
    farm.hud->animalCountText.Reset();
    RunFrames(1);
    farm.mergeManager->currentAnimals = 9;
    farm.hud->UpdateAnimals();
    EXPECT_EQ(farm.mergeManager->currentAnimals, 5) << "the clamp does not need the text";

    scene().Destroy(&farm.mergeManager->Object());
    RunFrames(1);
    farm.hud->UpdateAnimals();  // no roster any more: nothing to read
}

}  // namespace
}  // namespace mf::test
