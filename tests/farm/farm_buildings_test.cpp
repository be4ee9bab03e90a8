// The idle buildings on the default farm's building plots: what they pay and when, the text over
// them and the bounce of their model, and how they stand on a plot bought in an earlier session.
#include <string>
#include <vector>

#include "economy/inventory_manager.h"
#include "farm/farm_tuning.h"
#include "farm_fixture.h"
#include "land/idle_building.h"
#include "platform/object_pool.h"
#include "platform/text_label.h"
#include "presentation/chunk_sorter.h"
#include "presentation/text_particle_controller.h"

namespace mf::test {
namespace {

// Positions in kLandPlan, also used to index the farm's pieces and tiles. They must be changed
// along with the plan if its order changes.
constexpr size_t kSawmillPlot = 6, kBankPlot = 13;

// Payouts reach the tests through OnPaidOut, which Paid() records in `payouts`. The list belongs
// to the fixture, not to the farm, so it outlives a rebuild: a test that builds more than once
// must clear it each time.
class FarmBuildingTest : public FarmTest {
protected:
    // A fresh farm with only `plot` of the building plots bought earlier and `level` the highest
    // animal level reached.
    IdleBuilding& BuildWithBuilding(size_t plot, int level) {
        // The store survives a rebuild, so both plots are first set back to not bought. Otherwise
        // a test going from the sawmill to the bank would have both buildings paying on its second
        // round.
        for (const size_t other : {kSawmillPlot, kBankPlot})
            store().SetString(std::string(farm_layout::kLandPlan[other].guid) + UnlockableTile::IS_UNLOCKED_SUFFIX,
                              "False");
        MarkBought(plot);
        store().SetInt(MergeManager::LAST_UNLOCK_ANIMAL_INDEX, level);
        // No animals: a box the last build dropped would come back as one and farm its own coins.
        store().SetInt(MergeManager::SPAWNED_ANIMAL_COUNT, 0);
        // What is stored above has to be written before this, since the new farm is built on that
        // store. It also serves as a test's first build, when there is no old farm to drop.
        Rebuild();
        CountPayouts();
        // The building is found by the tile it stands under, so the result does not depend on the
        // order of the building list.
        for (IdleBuilding* building : farm().buildings.buildings)
            if (building->Object().IsChildOf(&farm().land.tiles[plot]->Object())) return *building;
        // The failure is recorded without leaving the function, which still has to return a
        // reference; the first building stands in.
        ADD_FAILURE() << "no building on plot " << plot;
        return *farm().buildings.buildings.front();
    }
    // Listens to every building, also those on plots not bought, so that a payout from the wrong
    // one shows up. The handlers sit on the buildings of the current farm, so this must be called
    // again after each build.
    void CountPayouts() {
        for (IdleBuilding* building : farm().buildings.buildings)
            building->OnPaidOut.Add(this, &FarmBuildingTest::Paid);
    }
    void Paid(Resource resource) { payouts.push_back(resource.amount.ToDouble()); }

    double Balance(ResourceType type) const {
        return InventoryManager::Active->GetResource(type)->CurrentResourceCount().ToDouble();
    }
    // Frames until the next payout, at most `seconds`; the seconds it took.
    float RunUntilPaid(float seconds) {
        // Only payouts from here on count, so the list need not be empty when this is called.
        const size_t before = payouts.size();
        int frames = 0;
        while (payouts.size() == before && frames * kDt < seconds) RunFrames(1), ++frames;
        // Without a payout the loop ends once the time is used up, and the result is then at least
        // `seconds`. Callers therefore test for a result below their limit to know that a payout
        // came.
        return static_cast<float>(frames) * kDt;
    }
    // Finished texts go back to a pool rather than away, so only those active in the scene count
    // as shown.
    std::vector<TextParticleController*> ShownTexts() {
        std::vector<TextParticleController*> shown;
        for (TextParticleController* text : All<TextParticleController>())
            if (text->Object().ActiveInHierarchy()) shown.push_back(text);
        return shown;
    }

    std::vector<double> payouts;
};

struct BuildingCase {
    size_t plot;
    ResourceType resource;
    const char* name;
};

TEST_F(FarmBuildingTest, ABuildingPaysOnItsTimerWithItsTextAndABounce) {
    for (const BuildingCase c : {BuildingCase{kSawmillPlot, ResourceType::Wood, "Sawmill"},
                                 BuildingCase{kBankPlot, ResourceType::Coins, "Bank"}}) {
        payouts.clear();
        IdleBuilding& building = BuildWithBuilding(c.plot, 1);
        RunFrames(1);
        EXPECT_EQ(building.Object().Name(), c.name);
        EXPECT_EQ(building.resourceType, c.resource);
        const double before = Balance(c.resource);
        const float interval = building.farmInterval;

        // Stops 0.1 s short of the interval; the next step then allows 0.2 s, so the payout must
        // fall within about 0.1 s either side of its time.
        RunSeconds(interval - 0.1f);
        EXPECT_TRUE(payouts.empty()) << c.name << " paid before its time";
        EXPECT_LT(RunUntilPaid(0.2f), 0.2f) << c.name << " did not pay on time";
        ASSERT_EQ(payouts.size(), 1u) << c.name;
        // At level 1 the factor is 1 + 0.15 × 1 = 1.15. For a reward of 150 that is 172.5, and the
        // jitter of 10 % either way allows 155.25 to 189.75.
        const double payout = building.rewardAmount * 1.15;
        EXPECT_GE(payouts[0], payout * 0.9 - 1e-6) << c.name;
        EXPECT_LE(payouts[0], payout * 1.1 + 1e-6) << c.name;
        EXPECT_NEAR(Balance(c.resource) - before, payouts[0], 1e-6) << c.name << ": credited what it paid";

        // The amount rises over the building as floating text.
        SceneObject& model = *building.Object().Child(0);
        // RunUntilPaid() stopped in the frame of the payout, so the text is still at its starting
        // point and the offset below can be checked exactly.
        const std::vector<TextParticleController*> texts = ShownTexts();
        ASSERT_EQ(texts.size(), 1u) << c.name;
        EXPECT_EQ(texts[0]->textLabel->Text(), std::string("+ <sprite=0> ") + BigAmount(payouts[0]).ToString("F2"));
        const Vector3 from = texts[0]->Object().Position() - model.Position();
        EXPECT_NEAR(from.x, 0, 1e-4);
        EXPECT_NEAR(from.y, IdleBuilding::kTextHeightOverModel, 1e-4);
        EXPECT_NEAR(from.z, 0, 1e-4);

        // The model springs from 130 % back to its size within 0.35 s.
        EXPECT_GT(model.LocalScale().x, 1.15f) << c.name;
        RunSeconds(0.4f);
        EXPECT_NEAR(model.LocalScale().x, 1.0f, 0.02f) << c.name;
        EXPECT_NEAR(model.LocalScale().y, 1.0f, 0.02f) << c.name;
        // About 1.4 s after the payout the text must be gone. This relies on an interval longer
        // than that, as another payout would put up a new text.
        RunSeconds(1.0f);
        EXPECT_TRUE(ShownTexts().empty()) << c.name << ": the text goes back to the pool";
    }
}

TEST_F(FarmBuildingTest, AHigherAnimalLevelPaysMore) {
    struct LevelCase {
        int level;
        double low, high;  // the sawmill's 150 × (1 + 0.15 × level), ±10 %
    };
    // At level 4 the sawmill pays 150 × 1.6 = 240, so 216 to 264; at level 10 it pays 150 × 2.5 =
    // 375, so 337.5 to 412.5. The three ranges do not overlap, so a payout made at the wrong level
    // is caught.
    for (const LevelCase c : {LevelCase{1, 155.25, 189.75}, LevelCase{4, 216, 264}, LevelCase{10, 337.5, 412.5}}) {
        payouts.clear();
        IdleBuilding& building = BuildWithBuilding(kSawmillPlot, c.level);
        // Six full waits and a little slack give exactly six payouts, enough to try the jitter
        // several times against both limits.
        RunSeconds(building.farmInterval * 6 + 0.1f);
        ASSERT_EQ(payouts.size(), 6u) << "level " << c.level;
        for (const double paid : payouts) {
            EXPECT_GE(paid, c.low - 1e-6) << "level " << c.level;
            EXPECT_LE(paid, c.high + 1e-6) << "level " << c.level;
        }
        EXPECT_NE(payouts[0], payouts[1]) << "each payout jitters";
    }
}

TEST_F(FarmBuildingTest, ALevelReachedDuringTheWaitPaysFromTheNextPayout) {
    IdleBuilding& building = BuildWithBuilding(kSawmillPlot, 1);
    RunSeconds(building.farmInterval * 0.5f);
    roster().lastUnlockedAnimalIndex = 10;
    // With the half wait before it this makes two and a half intervals, so exactly two payouts:
    // one from the wait already under way and one from a wait begun at the new level.
    RunSeconds(building.farmInterval * 2 + 0.1f);
    ASSERT_EQ(payouts.size(), 2u);
    // One limit for each payout is enough, since the most level 1 can pay (189.75) is well below
    // the least level 10 can (337.5).
    EXPECT_LE(payouts[0], 189.75 + 1e-6) << "this payout's amount was settled before the new level";
    EXPECT_GE(payouts[1], 337.5 - 1e-6);
}

TEST_F(FarmBuildingTest, ABuildingSwitchedOffDuringItsWaitStartsAFullWaitWhenBackOn) {
    IdleBuilding& building = BuildWithBuilding(kSawmillPlot, 1);
    const float interval = building.farmInterval;
    RunSeconds(interval * 0.6f);
    building.SetEnabled(false);
    // The building was 0.6 of the way through its wait, so a timer still running while it is off
    // would have paid during this time.
    RunSeconds(interval);
    EXPECT_TRUE(payouts.empty()) << "a building that is off does not pay";
    building.SetEnabled(true);
    // A wait resumed where it stopped would pay after another 0.4 of the interval. Silence until
    // just before a whole one shows that it began again from zero.
    RunSeconds(interval - 0.1f);
    EXPECT_TRUE(payouts.empty()) << "the wait started over";
    EXPECT_LT(RunUntilPaid(0.2f), 0.2f);
    EXPECT_EQ(payouts.size(), 1u) << "one timer, not two";
}

TEST_F(FarmBuildingTest, APlotNotBoughtPaysNothing) {
    Build();
    CountPayouts();
    RunSeconds(20);
    EXPECT_TRUE(payouts.empty());
    // The buildings exist from the start, one for each entry of kBuildings, and are merely
    // inactive until their plot is bought.
    EXPECT_EQ(farm().buildings.buildings.size(), farm_tuning::kBuildings.size());
    for (IdleBuilding* building : farm().buildings.buildings)
        EXPECT_FALSE(building->Object().ActiveInHierarchy()) << building->Object().Name();
}

TEST_F(FarmBuildingTest, ABuildingBoughtInAnEarlierSessionStandsWhole) {
    IdleBuilding& building = BuildWithBuilding(kSawmillPlot, 1);
    // Two frames are far too few to put up more than twenty blocks one by one, so a model that is
    // complete now was not built up again.
    RunFrames(2);
    SceneObject& model = *building.Object().Child(0);
    const ChunkSorter* sorter = model.GetComponent<ChunkSorter>();
    ASSERT_NE(sorter, nullptr);
    ASSERT_EQ(sorter->childChunks.size(), model.ChildCount());
    ASSERT_GT(model.ChildCount(), 20u);
    for (const SceneObject* block : model.Children()) {
        EXPECT_TRUE(block->ActiveSelf()) << block->Name();
        EXPECT_EQ(block->LocalScale(), Vector3::One()) << block->Name();
    }
    // Stored in the reveal order: from the ground up.
    for (size_t i = 1; i < model.ChildCount(); ++i)
        EXPECT_LE(model.Child(i - 1)->Position().y, model.Child(i)->Position().y);
}

TEST_F(FarmBuildingTest, APlotBoughtWhilePlayingBuildsItsBuildingUpBlockByBlock) {
    // Every piece before the sawmill's plot was bought, so its plot is the one on offer.
    for (size_t plot = 2; plot < kSawmillPlot; ++plot) MarkBought(plot);
    Build();
    IdleBuilding& sawmill = *farm().buildings.buildings.front();
    RunFrames(1);
    ASSERT_FALSE(sawmill.Object().ActiveInHierarchy());
    farm().inventory->AddResource(ResourceType::Wood, BigAmount(1, 3));

    // Hold a finger on the piece until it is paid.
    UnlockableTile& piece = *farm().land.pieces[kSawmillPlot];
    FingerDown(ScreenPointOf(piece.Object().Position()));
    // Gives up after 600 frames, so a purchase that never completes fails the check below instead
    // of looping for ever.
    for (int frame = 0; frame < 600 && !piece.isUnlocked; ++frame) RunFrames(1);
    FingerUp();
    ASSERT_TRUE(piece.isUnlocked) << "a held finger buys the piece";
    ASSERT_TRUE(sawmill.Object().ActiveInHierarchy());

    // The blocks come one after another, in their stored order, each growing to its size.
    SceneObject& model = *sawmill.Object().Child(0);
    // Each frame, `shown` is the length of the unbroken run of visible blocks from the first. It
    // may grow by at most one a frame, and no block behind the run may be visible: with blocks 0,
    // 1, 2 and 4 on, the run is 3 and block 4 breaks the order.
    size_t shownBefore = 0;
    bool inOrder = true, oneAtATime = true;
    for (int frame = 0; frame < 300; ++frame) {
        size_t shown = 0;
        while (shown < model.ChildCount() && model.Child(shown)->ActiveSelf()) ++shown;
        for (size_t i = shown; i < model.ChildCount(); ++i) inOrder &= !model.Child(i)->ActiveSelf();
        oneAtATime &= shown <= shownBefore + 1;
        shownBefore = shown;
        RunFrames(1);
    }
    EXPECT_TRUE(inOrder) << "a block shows only after every block before it";
    EXPECT_TRUE(oneAtATime);
    // The loop above checks only the order, so this makes sure the build-up also finished, with
    // every block on and at full size.
    for (const SceneObject* block : model.Children()) {
        EXPECT_TRUE(block->ActiveSelf()) << block->Name();
        EXPECT_EQ(block->LocalScale(), Vector3::One()) << block->Name();
    }
}

TEST_F(FarmBuildingTest, ALandPiecesBlocksAreBuiltFromTheMiddleOutwards) {
    Build();
    const SceneObject& blocks = *farm().land.pieces[2]->rootObject;
    ASSERT_EQ(blocks.ChildCount(), size_t(farm_tuning::kBlocksPerSide * farm_tuning::kBlocksPerSide));
    const Vector3 centre = blocks.Position();
    EXPECT_LT(Vector3::Distance(blocks.Child(0)->Position(), centre), 0.3f) << "the first block is the middle one";
    // Neighbours in the list are compared by their distance from the centre. Blocks equally far
    // out may come in either order, and the small allowance keeps rounding between them from
    // failing the test.
    for (size_t i = 1; i < blocks.ChildCount(); ++i)
        EXPECT_LE(Vector3::Distance(blocks.Child(i - 1)->Position(), centre),
                  Vector3::Distance(blocks.Child(i)->Position(), centre) + 1e-5f)
            << i;
}

}  // namespace
}  // namespace mf::test
