// A plucked tree dropped on the shredder of the default farm: the shredder's coming and going, the
// five chunks that pay the tree's reward only as they reach the wood counter, the tile's countdown
// and regrowth, and the wood surviving a quit and a restart.
#include "land/tile.h"
#include "platform/text_label.h"
#include "platform/ui_text.h"
#include "presentation/broken_chunk.h"
#include "presentation/in_game_ui_manager.h"
#include "trees_farm.h"

namespace mf::test {
namespace {

using ShredderTest = TreesFarmTest;

// What one tree pays: five chunks of 4 wood each.
constexpr double kReward = 20;

// Throws when the tile has no entry for the tree, so a wrong tile and tree pair ends the test with
// a message.
TextLabel& CountdownOf(Tile& tile, const TreeStretch& tree) {
    for (auto& [candidate, text] : tile.treeDictionaries)
        if (candidate.Get() == &tree) return *text.Get();
    throw std::runtime_error("no countdown");
}

TEST_F(ShredderTest, ShowsWhileATreeIsHeldAndHidesOnceItIsDroppedElsewhere) {
    // At rest the shredder stands at targetPos, out of view; startPos is where it stands while
    // shown.
    const Vector3 outOfView = Shredder().Object().LocalPosition();
    EXPECT_EQ(outOfView, Shredder().targetPos);
    const Vector2 at = PullUntilPlucked(Tree());
    RunSeconds(0.3f);
    EXPECT_TRUE(Shredder().isActive);
    EXPECT_EQ(Shredder().Object().LocalPosition(), Shredder().startPos);
    // Dropped over another tree, so this release does not start any shredding.
    CarryTo(at, Aim(Tree(1)));
    Release();
    RunFrames(1);
    EXPECT_FALSE(Shredder().isActive);
    RunSeconds(0.3f);
    EXPECT_EQ(Shredder().Object().LocalPosition(), Shredder().targetPos);
}

TEST_F(ShredderTest, FiveChunksCreditExactlyTheRewardAsTheyArriveAndTheCounterFollows) {
    const double wood = Wood();
    int sent = 0;
    Tree().OnSentToShredder.Add(this, std::function<void()>([&sent] { ++sent; }));
    ShredTree(Tree());
    EXPECT_EQ(sent, 1);
    EXPECT_FALSE(Tree().Object().ActiveSelf()) << "hidden until its tile regrows it";
    EXPECT_TRUE(Shredder().isShredding);

    // Chunks start once the copy has sunk into the mouth; none has paid anything on the way.
    int most = 0;
    // Frames last a sixtieth of a second, so this covers four seconds. Counting the chunks under
    // way after every frame finds the highest number in flight at once.
    for (int frame = 0; frame < 240; ++frame) {
        RunFrames(1);
        int flying = 0;
        for (BrokenChunk* chunk : All<BrokenChunk>()) flying += chunk->IsDelivering() ? 1 : 0;
        most = std::max(most, flying);
    }
    EXPECT_GE(most, 2) << "chunks fly one after another, overlapping";
    EXPECT_DOUBLE_EQ(Wood() - wood, kReward);
    EXPECT_EQ(log().CountOf("4"), 5u) << "each chunk logs its fifth";
    // The counter shortens thousands, so a balance of 1020 reads 1.02K.
    EXPECT_EQ(farm().hud.manager->woodTest->Text(), "1.02K");
    EXPECT_FALSE(Shredder().isShredding) << "the copy is gone";
    RunFrames(2);
    EXPECT_FALSE(Shredder().isActive);
}

TEST_F(ShredderTest, NothingIsCreditedBeforeTheFirstChunkArrives) {
    const double wood = Wood();
    ShredTree(Tree());
    while (All<BrokenChunk>().empty()) RunFrames(1);
    // A flight takes 0.75 s; until the first lands, the balance stands.
    RunSeconds(0.7f);
    EXPECT_EQ(Wood(), wood);
    // The wait began within a frame of the first chunk appearing. At 0.7 s it is still short of
    // its 0.75 s flight, and this step takes it to 0.8 s, past the landing.
    RunSeconds(0.1f);
    EXPECT_GT(Wood(), wood);
}

TEST_F(ShredderTest, TwoTreesShreddedOneAfterTheOtherEachPayTheirReward) {
    const double wood = Wood();
    ShredTree(Tree(0));
    // The second tree goes in without waiting for the first to be paid out, so the shredder has to
    // stay until both are done. Together they pay 2 * 20 = 40.
    ShredTree(Tree(1));
    EXPECT_TRUE(Shredder().isActive);
    RunSeconds(4);
    EXPECT_DOUBLE_EQ(Wood() - wood, 2 * kReward);
    EXPECT_FALSE(Shredder().isActive);
}

TEST_F(ShredderTest, TheTileCountsDownOverTheEmptySpotAndGrowsTheTreeBack) {
    TreeStretch& tree = Tree();
    TextLabel& countdown = CountdownOf(TreeTile(), tree);
    const int trees = TreeTile().currentTrees;
    ShredTree(tree);
    EXPECT_EQ(TreeTile().currentTrees, trees - 1);
    EXPECT_TRUE(countdown.Object().Parent()->ActiveSelf());
    // 10 - 1/60 is about 9.983, which shows as 9 seconds and 98 hundredths.
    EXPECT_EQ(countdown.Text(), "09:98") << "ten seconds less one frame";
    RunSeconds(5);
    // About 4.98 s remain. Only the seconds are compared, which leaves room for rounding summed
    // over many frames.
    EXPECT_EQ(countdown.Text().substr(0, 3), "04:");
    RunSeconds(5);
    // The frame already counted plus the two waits of five seconds pass the ten, so the tree is
    // back but has only begun to grow.
    EXPECT_TRUE(tree.Object().ActiveSelf());
    EXPECT_FALSE(countdown.Object().Parent()->ActiveSelf());
    EXPECT_EQ(countdown.Text(), "");
    EXPECT_LT(tree.Object().LocalScale().y, tree.startSize.y) << "growing in";
    RunSeconds(0.3f);
    EXPECT_EQ(tree.Object().LocalScale(), tree.startSize);
    EXPECT_FALSE(tree.canPull) << "it settles with a shake first";
    RunSeconds(0.5f);
    EXPECT_TRUE(tree.canPull);
    const double wood = Wood();
    // Shreds the same tree again, to show that regrowth restores its reward along with its shape.
    ShredTree(tree);
    RunSeconds(3);
    EXPECT_DOUBLE_EQ(Wood() - wood, kReward) << "a regrown tree is as good as the first";
}

// Whole minutes are dropped and hundredths are cut off, not rounded: 75 - 1/60 is 74.983 and shows
// 14:98, while 9.999 shows 09:99. Just below zero the sign is dropped, so -0.0101 shows 00:01.
TEST(TileCountdownText, ShowsSecondsOfTheMinuteAndHundredths) {
    const struct {
        float remaining;
        const char* text;
    } cases[] = {{3 - 1 / 60.0f, "02:98"}, {75 - 1 / 60.0f, "14:98"}, {0, "00:00"},
                 {-0.004f, "00:00"},       {-0.0101f, "00:01"},       {9.999f, "09:99"}};
    for (const auto& c : cases) {
        // Holds the five characters of the text and its terminator, with room to spare.
        char buffer[8];
        EXPECT_EQ(Tile::CountdownText(c.remaining, buffer), c.text) << c.remaining;
    }
}

TEST_F(ShredderTest, AQuitWithACopyStillGlidingInKeepsItsWoodToo) {
    const double wood = Wood();
    ShredTree(Tree());
    // No chunk exists yet, so nothing has been paid and the whole reward has to survive the quit.
    ASSERT_TRUE(All<BrokenChunk>().empty());
    scene().Quit();
    Rebuild();
    RunFrames(2);
    EXPECT_NEAR(Wood(), wood + kReward, 1e-3);
}

TEST_F(ShredderTest, WoodInFlightWhenTheGameQuitsIsKeptAndComesBackAfterARestart) {
    const double wood = Wood();
    ShredTree(Tree());
    while (All<BrokenChunk>().empty()) RunFrames(1);
    // A flight takes 0.75 s, so the quit comes while chunks are still on their way and part of the
    // reward is owed.
    RunSeconds(0.2f);
    ASSERT_LT(Wood(), wood + kReward) << "some chunks are still flying";
    scene().Quit();
    Rebuild();
    RunFrames(2);
    EXPECT_GE(Wood(), wood + 4) << "what had arrived";
    EXPECT_NEAR(Wood(), wood + kReward, 1e-3) << "and what was on its way";
}

}  // namespace
}  // namespace mf::test
