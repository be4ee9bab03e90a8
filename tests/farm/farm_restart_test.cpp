// A restart on the same store brings the farm back as the player left it: the animals, the land
// bought, and no more animals than the land holds.
#include "farm/farm_tuning.h"
#include "farm_fixture.h"
#include "land/tile_manager.h"
#include "platform/ui_text.h"
#include "presentation/in_game_ui_manager.h"

namespace mf::test {
namespace {

using FarmRestartTest = FarmTest;

TEST_F(FarmRestartTest, TheRosterComesBackAfterARestart) {
    Build();
    RunFrames(1);
    const Vector3 centre = farm_layout::PlotCentre(0, 0);
    PlaceAnimal(0, centre + Vector3{-0.5f, 0, -0.5f});
    PlaceAnimal(0, centre + Vector3{0.5f, 0, -0.5f});
    PlaceAnimal(3, centre + Vector3{-0.5f, 0, 0.5f});
    PlaceAnimal(7, centre + Vector3{0.5f, 0, 0.5f});
    RunSeconds(0.5f);
    // Checked before the restart too, so that a later mismatch points at saving or loading and not
    // at the placing.
    ASSERT_EQ(LevelsOnTheFarm(), (std::vector<int>{0, 0, 3, 7}));

    Rebuild();
    RunFrames(1);
    EXPECT_EQ(LevelsOnTheFarm(), (std::vector<int>{0, 0, 3, 7}));
    EXPECT_EQ(roster().currentAnimals, 4);
    // The highest level placed was 7, and the unlock progress has to come back along with the
    // animals.
    EXPECT_EQ(roster().lastUnlockedAnimalIndex, 7);
    EXPECT_EQ(farm().hud.manager->animalCountText->Text(), "4 / " + std::to_string(farm_tuning::kAnimalTileCapacity));
    for (MergeAnimal* animal : All<MergeAnimal>()) {
        // Animals need not return to the very spot they left, only to within their tile, which
        // reaches one unit from its centre.
        const Vector3 at = animal->Object().Position() - centre;
        EXPECT_LE(std::fabs(at.x), 1.0f);
        EXPECT_LE(std::fabs(at.z), 1.0f);
    }
}

TEST_F(FarmRestartTest, BoughtLandComesBackAndTheNextPieceIsOffered) {
    // The purchase is in the store before the farm is first built, so this one Build already acts
    // as the restart.
    MarkBought(2);
    Build();
    RunFrames(1);
    EXPECT_TRUE(farm().land.tiles[2]->isUnlocked);
    EXPECT_TRUE(farm().land.tiles[2]->Object().ActiveInHierarchy());
    // The bought tile adds as much room as the starting land has, so the capacity doubles.
    EXPECT_EQ(roster().animalCapacity, 2 * farm_tuning::kAnimalTileCapacity);
    // A piece already bought must no longer take touches, while the next one in the plan must.
    EXPECT_FALSE(farm().land.pieces[2]->interactionCollider->IsEnabled());
    EXPECT_TRUE(farm().land.pieces[3]->interactionCollider->IsEnabled());
    // Unlocking has to open the ground as well, or animals could not walk onto the new tile.
    EXPECT_TRUE(world().Navigation().IsOnMesh(farm_layout::PlotCentre(1, 0)));
}

TEST_F(FarmRestartTest, ASavedRosterLargerThanTheLandIsCutToTheCapacity) {
    Build();
    RunFrames(1);
    // Three more than fit; placing them directly goes past the limit that play would keep.
    const int saved = farm_tuning::kAnimalTileCapacity + 3;
    for (int i = 0; i < saved; ++i)
        PlaceAnimal(i % 3, farm_layout::PlotCentre(0, 0) + Vector3{-0.8f + 0.2f * static_cast<float>(i), 0, 0});
    RunFrames(2);
    // Without a surplus before the restart, the cut below would prove nothing.
    ASSERT_EQ(static_cast<int>(roster().spawnedAnimals.size()), saved);

    Rebuild();
    RunFrames(1);
    EXPECT_EQ(static_cast<int>(All<MergeAnimal>().size()), farm_tuning::kAnimalTileCapacity);
    // The saved count must shrink too, not just the animals on the farm. The default of -1 makes a
    // missing entry fail the check.
    EXPECT_EQ(store().GetInt(MergeManager::SPAWNED_ANIMAL_COUNT, -1), farm_tuning::kAnimalTileCapacity);
}

}  // namespace
}  // namespace mf::test
