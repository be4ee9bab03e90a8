// A land piece bought with a held finger: wood spent in quickening ticks, blocks placed, the
// piece's progress kept across a restart, and the unlock that grows the farm.
#include <gtest/gtest.h>

#include <vector>

#include "platform/collider.h"
#include "platform/nav_agent.h"
#include "platform/text_label.h"
#include "support/land_test_farm.h"

namespace mf::test {
namespace {

// Fixture for buying land with a held finger. The price is set so that a block costs 10 wood,
// which lets the tests turn block counts directly into wood.
class UnlockableTileTest : public LandFarmTest {
protected:
    // A farm of one starting tile and two pieces of `blocks` blocks, 10 wood a block.
    TestFarm& BuildWithBlocks(int blocks, float spacing = 3) {
        LandFarmOptions options;
        options.tiles = {{}, {TileType::Animal, false, 5, blocks}, {TileType::Animal, false, 5, blocks}};
        // One flat price for the pieces: 18 blocks make 180, so a tick of two blocks costs 20.
        options.tilePrice = 10.0f * static_cast<float>(blocks);
        options.tileSpacing = spacing;
        Build(options);
        RunFrames(1);
        return farm;
    }
    UnlockableTile& Offered() { return *farm.pieces[1]; }
    double Wood() { return farm.inventory->GetResource(ResourceType::Wood)->CurrentResourceCount().ToDouble(); }
    void SetWood(double amount) {
        const BigAmount have = farm.inventory->GetResource(ResourceType::Wood)->CurrentResourceCount();
        // The stock is emptied first and then filled to the wanted amount. A failed ASSERT in a
        // helper leaves only the helper, and the test goes on.
        ASSERT_TRUE(farm.inventory->SpendResouce(ResourceType::Wood, have));
        farm.inventory->AddResource(ResourceType::Wood, BigAmount(amount));
    }
    // The finger stays down until FingerUp, so frames run after this call count as holding.
    void Press(const UnlockableTile& piece) { FingerDown(ScreenPointOf(piece.Object().Position())); }

    // Holds the finger for `seconds` and returns how many blocks each paid tick placed.
    std::vector<int> HoldAndRecordTicks(UnlockableTile& piece, float seconds) {
        std::vector<int> ticks;
        int placed = piece.lastBuildIndex;
        const int frames = static_cast<int>(seconds * 60);
        for (int i = 0; i < frames; ++i) {
            RunFrames(1);
            // A tick is seen as a change in the number of placed blocks. A refused tick changes
            // nothing and leaves no entry in the list.
            if (piece.lastBuildIndex != placed) ticks.push_back(piece.lastBuildIndex - placed);
            placed = piece.lastBuildIndex;
        }
        return ticks;
    }
};

TEST_F(UnlockableTileTest, AHeldFingerPaysInGrowingTicksUntilThePieceUnlocks) {
    BuildWithBlocks(18);
    int unlocked = 0;
    Offered().OnTileUnlocked.Add(this, std::function<void()>([&unlocked] { ++unlocked; }));
    Press(Offered());
    RunFrames(1);
    EXPECT_EQ(Offered().lastBuildIndex, 0) << "nothing before the first 0.4 s";
    const std::vector<int> ticks = HoldAndRecordTicks(Offered(), 3);
    // The ramp grows by one block a tick, and the last tick covers the 4 blocks left after 2 + 3 +
    // 4 + 5 = 14.
    EXPECT_EQ(ticks, (std::vector<int>{2, 3, 4, 5, 4}));
    EXPECT_EQ(Offered().lastBuildIndex, 18);
    EXPECT_TRUE(Offered().isUnlocked);
    EXPECT_EQ(unlocked, 1);
    // 18 blocks at 10 wood come to 180, so this purchase costs exactly the price.
    EXPECT_DOUBLE_EQ(Wood(), 1000 - 180);
    // The unlock's buzz and the tick's come in one frame, and the gate lets one through.
    EXPECT_EQ(haptics().CountOf(HapticKind::LightImpact), 4u);
    EXPECT_EQ(haptics().CountOf(HapticKind::MediumImpact), 1u);
}

TEST_F(UnlockableTileTest, EachBlockFliesInFromTheWoodCounterAndSettlesInPlace) {
    BuildWithBlocks(18);
    SceneObject& first = *Offered().rootObject->Child(0);
    // Remembered before the press, because the flight moves the block away from its place.
    const Vector3 home = first.Position();
    Press(Offered());
    RunSeconds(0.43f);  // just past the first tick
    ASSERT_TRUE(first.ActiveSelf());
    EXPECT_GT(Vector3::Distance(first.Position(), home), 0.5f) << "still at the counter, waiting its turn";
    EXPECT_NEAR(first.LocalScale().x, 0.025f, 1e-4f);
    // The flight has to finish after the finger is lifted; releasing only stops further ticks.
    FingerUp();
    RunSeconds(1.2f);
    // The position has to be exactly the remembered one, so the flight ends by landing on it and
    // not just near it. The scale gets a tolerance.
    EXPECT_EQ(first.Position(), home);
    EXPECT_NEAR(first.LocalScale().x, 0.1f, 0.002f);
}

TEST_F(UnlockableTileTest, AReleasedPieceComesBackHalfBuiltAndTheRestUnlocksIt) {
    BuildWithBlocks(18, 2);  // pieces side by side, so the ground joins up when bought
    Press(Offered());
    HoldAndRecordTicks(Offered(), 0.8f);  // two ticks: 2 + 3 blocks
    FingerUp();
    RunFrames(2);
    ASSERT_EQ(Offered().lastBuildIndex, 5);
    EXPECT_DOUBLE_EQ(Wood(), 950);

    Rebuild();  // the save narrows amounts to seven digits
    RunFrames(1);
    EXPECT_EQ(Offered().lastBuildIndex, 5);
    EXPECT_NEAR(Offered().curGiven.ToDouble(), 50, 1e-4);
    EXPECT_NEAR(Wood(), 950, 1e-3);
    for (size_t i = 0; i < 18; ++i) EXPECT_EQ(Offered().rootObject->Child(i)->ActiveSelf(), i < 5) << "block " << i;
    // Five blocks are paid, so 180 - 50 = 130 is left.
    EXPECT_EQ(Offered().tilecostText->Text(), "130\n<sprite=0>");
    EXPECT_EQ(farm.mergeManager->animalCapacity, 5);

    Press(Offered());
    HoldAndRecordTicks(Offered(), 3);
    FingerUp();
    RunSeconds(1);
    EXPECT_TRUE(Offered().isUnlocked);
    // 2, 3, 4 and 5 blocks paid for the 13 left: the last tick is charged in full.
    EXPECT_NEAR(Wood(), 810, 1e-3);
    EXPECT_EQ(farm.mergeManager->animalCapacity, 10);
    EXPECT_TRUE(farm.tiles[1]->Object().ActiveSelf());
    EXPECT_FALSE(Offered().rootObject->ActiveSelf()) << "the stack of blocks shrinks away";
    EXPECT_TRUE(farm.pieces[2]->interactionCollider->IsEnabled()) << "the next piece is offered";
    EXPECT_TRUE(farm.pieces[2]->textCanvas->ActiveSelf());

    // The walkable surface now reaches the new tile.
    SceneObject& walker = scene().CreateObject("Walker");
    walker.SetPosition(farm.tiles[0]->Object().Position());
    NavAgent& agent = walker.AddComponent<NavAgent>();
    const Vector3 goal = farm.tiles[1]->Object().Position();
    // The walker starts on the first tile and can arrive only if both grounds form one connected
    // surface.
    ASSERT_TRUE(agent.SetDestination(goal));
    RunSeconds(3);
    EXPECT_LT(Vector3::Distance(walker.Position(), goal), 0.1f);

    // A second restart checks that the unlock itself was saved, not just the progress towards it.
    Rebuild();
    RunFrames(1);
    EXPECT_TRUE(Offered().isUnlocked);
    EXPECT_TRUE(farm.tiles[1]->Object().ActiveSelf());
    EXPECT_FALSE(Offered().interactionCollider->IsEnabled());
    EXPECT_EQ(farm.mergeManager->animalCapacity, 10);
}

TEST_F(UnlockableTileTest, WithTooLittleWoodTheTickFailsButTheRampMovesOn) {
    BuildWithBlocks(18);
    // The first tick asks for 2 blocks, or 20 wood. With 15 in stock it is refused whole; one
    // block is not sold instead.
    SetWood(15);
    Press(Offered());
    HoldAndRecordTicks(Offered(), 0.5f);
    EXPECT_EQ(Offered().lastBuildIndex, 0) << "two blocks' worth asked, fifteen wood held";
    EXPECT_DOUBLE_EQ(Wood(), 15);
    EXPECT_FALSE(store().HasKey(Offered().KeyFor(UnlockableTile::LAST_BUILD_INDEX_SUFFIX)))
        << "a refused tick saves nothing";
    // The finger is still down, so the ramp carries on: the next tick asks for 3 blocks, or 30 of
    // the 115 wood.
    farm.inventory->AddResource(ResourceType::Wood, BigAmount(100));
    const std::vector<int> ticks = HoldAndRecordTicks(Offered(), 0.5f);
    ASSERT_FALSE(ticks.empty());
    EXPECT_EQ(ticks[0], 3) << "the refused tick still stepped the amount up";
}

TEST_F(UnlockableTileTest, ReleasingRestartsTheRampAtTwoBlocks) {
    BuildWithBlocks(18);
    Press(Offered());
    HoldAndRecordTicks(Offered(), 1.1f);  // 2, 3, 4
    FingerUp();
    // A frame between release and press lets the release be handled before the new hold begins.
    RunFrames(1);
    Press(Offered());
    const std::vector<int> ticks = HoldAndRecordTicks(Offered(), 0.5f);
    ASSERT_FALSE(ticks.empty());
    EXPECT_EQ(ticks[0], 2);
}

TEST_F(UnlockableTileTest, APieceOfThreeBlocksPaysOneBlockATick) {
    BuildWithBlocks(3);
    Press(Offered());
    // So small a piece does not use the ramp that starts at two blocks. Three ticks of 10 wood
    // leave 970.
    EXPECT_EQ(HoldAndRecordTicks(Offered(), 2), (std::vector<int>{1, 1, 1}));
    EXPECT_TRUE(Offered().isUnlocked);
    EXPECT_DOUBLE_EQ(Wood(), 970);
}

TEST_F(UnlockableTileTest, ThePriceTextNeverGoesBelowZero) {
    BuildWithBlocks(4);
    // The piece costs 40, so 55 given would leave -15 without the floor at zero.
    Offered().curGiven = BigAmount(55);
    Offered().UpdateText();
    EXPECT_EQ(Offered().tilecostText->Text(), "0\n<sprite=0>");
}

}  // namespace
}  // namespace mf::test
