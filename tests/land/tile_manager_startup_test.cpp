// The tile manager's start-up: prices, the one offered piece, the capacity, the walkable surface,
// and the land pieces' saved state coming back.
#include <gtest/gtest.h>

#include "economy/ppfs.h"
#include "platform/collider.h"
#include "platform/nav_mesh.h"
#include "platform/renderers.h"
#include "platform/text_label.h"
#include "support/land_test_farm.h"

namespace mf::test {
namespace {

using TileSetup = LandTileSetup;
constexpr TileSetup kUnlockedAnimal{TileType::Animal, true, 5};
constexpr TileSetup kLockedAnimal{TileType::Animal, false, 5};

// IsOffered needs all three parts on and ShowsNothing needs all three off. They are not opposites:
// a piece with some parts left on fails both, so a half-finished hide is caught.
bool IsOffered(const UnlockableTile& piece) {
    return piece.squareSprite->IsEnabled() && piece.textCanvas->ActiveSelf() && piece.interactionCollider->IsEnabled();
}
bool ShowsNothing(const UnlockableTile& piece) {
    return !piece.squareSprite->IsEnabled() && !piece.textCanvas->ActiveSelf() &&
           !piece.interactionCollider->IsEnabled();
}

class TileManagerStartupTest : public LandFarmTest {};

TEST_F(TileManagerStartupTest, PricesEveryPieceByItsPlaceAndLogsTheLastPriceOnce) {
    Build({.tiles = {kUnlockedAnimal, kUnlockedAnimal, kLockedAnimal, kLockedAnimal}});
    // A price from the scene setup is overwritten.
    for (UnlockableTile* piece : farm.pieces) piece->tileCost = BigAmount(123456.0);
    // The price curve is changed between Build and the first frame, because start-up prices the
    // pieces in that frame. Set any later, it would have no effect on them.
    farm.tileManager->tileCost.levelRange = {0, 10};
    farm.tileManager->tileCost.valueRange = {10, 1000};
    RunFrames(1);

    for (size_t i = 0; i < farm.pieces.size(); ++i) {
        // A piece's index is the level fed to the curve. The expected price goes through BigAmount
        // too, so both sides carry the same rounding.
        const double expected = farm.tileManager->tileCost.GetValue(static_cast<float>(i));
        EXPECT_DOUBLE_EQ(farm.pieces[i]->tileCost.ToDouble(), BigAmount(expected).ToDouble()) << "piece " << i;
    }
    EXPECT_LT(farm.pieces[0]->tileCost, farm.pieces[3]->tileCost);
    const std::string lastPrice = "maxCost : " + BigAmount(farm.tileManager->tileCost.GetValue(3)).ToString();
    EXPECT_EQ(log().CountOf(lastPrice), 1u);
    size_t maxCostLines = 0;
    // rfind with position 0 matches only at the start of the line, and the comparison adds 0 or 1.
    // This counts lines with any price, so a line logged for each piece would show up here
    // although the exact match above would still be 1.
    for (const std::string& line : log().Lines()) maxCostLines += line.rfind("maxCost : ", 0) == 0;
    EXPECT_EQ(maxCostLines, 1u);

    RunFrames(30);
    EXPECT_EQ(log().CountOf(lastPrice), 1u) << "the start-up runs once";
}

TEST_F(TileManagerStartupTest, OffersOnlyTheFirstLockedPieceAndNeverAStartingOne) {
    Build({.tiles = {kUnlockedAnimal, kUnlockedAnimal, kLockedAnimal, kLockedAnimal}});
    RunFrames(1);

    EXPECT_TRUE(ShowsNothing(*farm.pieces[0]));
    EXPECT_TRUE(ShowsNothing(*farm.pieces[1]));
    // Pieces 2 and 3 are both locked, but only the one nearest the start is for sale. Piece 3 has
    // to wait for its turn.
    EXPECT_TRUE(IsOffered(*farm.pieces[2]));
    EXPECT_TRUE(ShowsNothing(*farm.pieces[3]));
    // The offered piece shows its whole price: nothing has been paid.
    EXPECT_EQ(farm.pieces[2]->tilecostText->Text(), farm.pieces[2]->tileCost.ToString("F2") + "\n<sprite=0>");
}

TEST_F(TileManagerStartupTest, AnAllUnlockedFarmOffersNothing) {
    Build({.tiles = {kUnlockedAnimal, kUnlockedAnimal}});
    RunFrames(1);
    for (UnlockableTile* piece : farm.pieces) EXPECT_TRUE(ShowsNothing(*piece));
    EXPECT_EQ(farm.mergeManager->animalCapacity, 10);
}

// The name also becomes the test's suffix, so it has to be unique in the suite and made of
// letters, digits and underscores.
struct CapacityCase {
    const char* name;
    std::vector<TileSetup> tiles;
    int capacity;
};

// Takes the farm helpers from one base and GetParam from the other, so each case builds its own
// farm.
class TileManagerCapacityTest : public LandFarmTest, public ::testing::WithParamInterface<CapacityCase> {};

TEST_P(TileManagerCapacityTest, SumsTheUnlockedAnimalTilesUpToTheFirstLockedOne) {
    Build({.tiles = GetParam().tiles});
    RunFrames(1);
    EXPECT_EQ(farm.mergeManager->animalCapacity, GetParam().capacity);
}

// In the first case the walk adds 5, passes the tree and stops at the locked tile, so the last 5
// is not reached. The third case is 0 + 5 + 0 + 2 = 7. With all tiles locked, or none at all, the
// sum is 0.
INSTANTIATE_TEST_SUITE_P(
    Walks, TileManagerCapacityTest,
    ::testing::Values(
        // An unlocked tile behind a locked one adds nothing; tree tiles do not stop the walk.
        CapacityCase{
            "StopsAtTheFirstLockedTile", {kUnlockedAnimal, {TileType::Tree, true}, kLockedAnimal, kUnlockedAnimal}, 5},
        CapacityCase{"AddsEachTilesOwnCapacity", {{TileType::Animal, true, 3}, {TileType::Animal, true, 7}}, 10},
        CapacityCase{"TreesAndBuildingsAddNothing",
                     {{TileType::Tree, true}, kUnlockedAnimal, {TileType::Building, true}, {TileType::Animal, true, 2}},
                     7},
        CapacityCase{"AllLocked", {kLockedAnimal, kLockedAnimal}, 0}, CapacityCase{"NoTiles", {}, 0}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(TileManagerStartupTest, AnEmptyFarmLogsNothingOffersNothingAndPlacesNothing) {
    Build({.tiles = {}});
    int boxesRaised = 0;
    // Subscribed before the first frame, so a box raised during start-up would be counted as well.
    farm.tileManager->OnBoxSpawned.Add(this, [&](AnimalBoxContainer*) { ++boxesRaised; });
    RunFrames(1);

    // There is no last piece to take a price from, so no line may begin with the price prefix.
    for (const std::string& line : log().Lines()) EXPECT_NE(line.rfind("maxCost : ", 0), 0u) << line;
    EXPECT_EQ(farm.mergeManager->animalCapacity, 0);
    // With a capacity of 0 both calls have to return without placing or counting anything, and
    // without looking for a tile that is not there.
    farm.tileManager->SpawnBox(1);
    farm.tileManager->SpawnAnimal(1);
    RunFrames(1);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_TRUE(Animals().empty());
    EXPECT_EQ(farm.mergeManager->currentAnimals, 0);
    EXPECT_EQ(boxesRaised, 0);
    EXPECT_FALSE(farm.pipe->IsDestroyed());
    EXPECT_EQ(farm.bulge->amount.x, 0.0f) << "the pipe did not swell";
}

// ---- The walkable surface ---------------------------------------------------------------------

class TileManagerNavigationTest : public LandFarmTest {
protected:
    NavMesh& Surface() { return world().Navigation(); }
    // Tests the centre and a point half a unit off it on both ground axes, so a sliver of surface
    // at the middle is not enough.
    bool Walkable(const Tile& tile) {
        const Vector3 centre = tile.Object().Position();
        return Surface().IsOnMesh(centre, 0.3f) && Surface().IsOnMesh(centre + Vector3{0.5f, 0, 0.5f}, 0.3f);
    }
};

TEST_F(TileManagerNavigationTest, EveryUnlockedTileIsWalkableAndNoLockedOne) {
    // The tree tile is here to show that walkability follows the unlocked flag and not the kind of
    // tile.
    Build({.tiles = {kUnlockedAnimal, {TileType::Tree, true}, kLockedAnimal, kLockedAnimal}});
    RunFrames(1);

    ASSERT_TRUE(Surface().IsBuilt());
    EXPECT_TRUE(Walkable(*farm.tiles[0]));
    EXPECT_TRUE(Walkable(*farm.tiles[1]));
    EXPECT_FALSE(Surface().IsOnMesh(farm.tiles[2]->Object().Position(), 0.3f));
    EXPECT_FALSE(Surface().IsOnMesh(farm.tiles[3]->Object().Position(), 0.3f));
    Vector3 nearest;
    // A search around the locked tile's centre must also come back empty, so the surface of the
    // unlocked tiles does not reach that far.
    EXPECT_FALSE(Surface().FindNearestPoint(farm.tiles[3]->Object().Position(), {0.5f, 0.5f, 0.5f}, nearest));
}

TEST_F(TileManagerNavigationTest, AddingATileMakesItWalkableAndRaisesTheCapacity) {
    Build({.tiles = {kUnlockedAnimal, kLockedAnimal, kLockedAnimal}});
    RunFrames(1);
    // Start-up builds the surface once for the whole farm, not once per tile. Later checks compare
    // with this number.
    const int buildsAtStart = Surface().BuildCount();
    EXPECT_EQ(buildsAtStart, 1);
    ASSERT_TRUE(IsOffered(*farm.pieces[1]));

    // The tile is switched on before AddTile, because the surface is rebuilt inside that call and
    // the new ground has to be in place by then.
    farm.tiles[1]->Object().SetActive(true);
    farm.tileManager->AddTile(farm.tiles[1]);

    // No frame has run since the call, so the flag, the surface, the capacity of 5 + 5 and the
    // next offer are all updated before AddTile returns.
    EXPECT_TRUE(farm.tiles[1]->isUnlocked);
    EXPECT_TRUE(Walkable(*farm.tiles[1]));
    EXPECT_FALSE(Surface().IsOnMesh(farm.tiles[2]->Object().Position(), 0.3f));
    EXPECT_EQ(farm.mergeManager->animalCapacity, 10);
    EXPECT_TRUE(IsOffered(*farm.pieces[2]));
    // The piece that was offered hides its own parts when it unlocks; the manager does not.
    EXPECT_TRUE(IsOffered(*farm.pieces[1]));
    EXPECT_EQ(Surface().BuildCount(), buildsAtStart + 1);

    RunFrames(60);
    EXPECT_EQ(Surface().BuildCount(), buildsAtStart + 1) << "no rebuild outside the two moments";
}

TEST_F(TileManagerNavigationTest, UnlockNewTileOnlySetsTheFlag) {
    Build({.tiles = {kUnlockedAnimal, kLockedAnimal, kLockedAnimal}});
    RunFrames(1);
    // Unlike AddTile, this leaves the capacity at 5, the surface as built and the same piece on
    // offer. Code that wants the farm to grow has to go through AddTile.
    farm.tileManager->UnlockNewTile(farm.tiles[1]);
    EXPECT_TRUE(farm.tiles[1]->isUnlocked);
    EXPECT_EQ(farm.mergeManager->animalCapacity, 5);
    EXPECT_EQ(Surface().BuildCount(), 1);
    EXPECT_TRUE(IsOffered(*farm.pieces[1]));
    EXPECT_TRUE(ShowsNothing(*farm.pieces[2]));
}

// ---- Saved land pieces ------------------------------------------------------------------------

class LandPieceRestoreTest : public LandFarmTest {
protected:
    // Keys are built from the piece's own id, so a test can write a save before the farm and its
    // pieces exist.
    std::string Key(int piece, const char* suffix) {
        return save_keys::LandPieceKey(PieceGuid(piece).ToString(), suffix);
    }
};

TEST_F(LandPieceRestoreTest, ABuiltPieceComesBackUnlockedCountedAndWalkable) {
    // Written before Build, because the pieces read their saved state during start-up.
    SetTextFlag(Key(1, UnlockableTile::IS_UNLOCKED_SUFFIX), true);
    Build({.tiles = {kUnlockedAnimal, kLockedAnimal, kLockedAnimal}});
    RunFrames(1);

    UnlockableTile& piece = *farm.pieces[1];
    EXPECT_TRUE(piece.isUnlocked);
    // The piece has to pass its restored state on to its tile: the capacity walk and the walkable
    // surface go by the tile's flag.
    EXPECT_TRUE(farm.tiles[1]->isUnlocked);
    EXPECT_TRUE(farm.tiles[1]->Object().ActiveSelf());
    EXPECT_TRUE(ShowsNothing(piece));
    EXPECT_EQ(farm.mergeManager->animalCapacity, 10);
    EXPECT_TRUE(world().Navigation().IsOnMesh(farm.tiles[1]->Object().Position(), 0.3f));
    EXPECT_TRUE(IsOffered(*farm.pieces[2]));
    // The finished tile takes the place of the building blocks, so none of them may stay visible.
    for (SceneObject* block : piece.rootObject->Children()) EXPECT_FALSE(block->ActiveSelf());
}

TEST_F(LandPieceRestoreTest, AHalfBuiltPieceShowsItsBlocksAndWhatIsLeftToPay) {
    // The amount paid and the number of blocks placed are saved under separate keys, so both have
    // to be written to describe a half-built piece.
    PPFS::SetAlphabeticNotation(Key(1, UnlockableTile::CURRENT_GIVEN_SUFFIX), BigAmount(4.0));
    store().SetInt(Key(1, UnlockableTile::LAST_BUILD_INDEX_SUFFIX), 2);
    // The fourth value is the number of blocks in the piece, which comes back as totalTiles.
    Build({.tiles = {kUnlockedAnimal, {TileType::Animal, false, 5, 6}, kLockedAnimal}});
    farm.tileManager->tileCost.levelRange = {0, 10};
    farm.tileManager->tileCost.valueRange = {12, 1000};
    RunFrames(1);

    UnlockableTile& piece = *farm.pieces[1];
    EXPECT_FALSE(piece.isUnlocked);
    EXPECT_EQ(piece.lastBuildIndex, 2);
    EXPECT_DOUBLE_EQ(piece.curGiven.ToDouble(), 4.0);
    EXPECT_EQ(piece.totalTiles, 6);
    const std::vector<SceneObject*>& blocks = piece.rootObject->Children();
    // lastBuildIndex works as a count of placed blocks: with 2, blocks 0 and 1 show and blocks 2
    // to 5 stay hidden.
    for (size_t b = 0; b < blocks.size(); ++b) EXPECT_EQ(blocks[b]->ActiveSelf(), b < 2) << "block " << b;
    // A block costs a sixth of the full price, not a sixth of what is left, so a restored piece
    // charges the same per block as a new one.
    EXPECT_DOUBLE_EQ(piece.singleTileCost.ToDouble(), BigAmount(piece.tileCost / 6.0).ToDouble());
    const BigAmount remaining(piece.tileCost.ToDouble() - 4.0);
    EXPECT_EQ(piece.tilecostText->Text(), remaining.ToString("F2") + "\n<sprite=0>");
    EXPECT_FALSE(farm.tiles[1]->isUnlocked);
    EXPECT_EQ(farm.mergeManager->animalCapacity, 5);
}

TEST_F(LandPieceRestoreTest, APaidUpPieceNeverShowsANegativePrice) {
    // More is saved as paid than the piece costs, but no unlocked flag. Price minus payment would
    // be below zero, so the text has to stop at zero.
    PPFS::SetAlphabeticNotation(Key(1, UnlockableTile::CURRENT_GIVEN_SUFFIX), BigAmount(1.0e9));
    Build({.tiles = {kUnlockedAnimal, kLockedAnimal}});
    RunFrames(1);
    EXPECT_EQ(farm.pieces[1]->tilecostText->Text(), BigAmount::Zero().ToString("F2") + "\n<sprite=0>");
}

TEST_F(LandPieceRestoreTest, EachPieceReadsOnlyItsOwnKeys) {
    // Piece 2 is saved as built while piece 1 is not. A key shared between pieces would unlock the
    // wrong one.
    SetTextFlag(Key(2, UnlockableTile::IS_UNLOCKED_SUFFIX), true);
    Build({.tiles = {kUnlockedAnimal, kLockedAnimal, kLockedAnimal}});
    RunFrames(1);
    EXPECT_FALSE(farm.pieces[1]->isUnlocked);
    EXPECT_TRUE(farm.pieces[2]->isUnlocked);
    EXPECT_EQ(farm.pieces[2]->Uid, PieceGuid(2));
    // The capacity walk stops at the first locked tile, so the out-of-order piece adds nothing.
    EXPECT_EQ(farm.mergeManager->animalCapacity, 5);
}

}  // namespace
}  // namespace mf::test
