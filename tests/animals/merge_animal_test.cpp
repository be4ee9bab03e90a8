// The merging animal through the player's fingers: grab, drag, drop, merge, snap back, edge pan,
// and the coins it farms.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "animals_fixture.h"
#include "platform/object_pool.h"
#include "platform/touch.h"

namespace mf::test {
namespace {

// Drives merging animals with simulated touches on a two-tile farm and checks what the player's
// gestures leave behind in the scene, the roster, the saved values and the haptics. The shared
// fixture places animals, waits for them to grow in and moves one finger frame by frame;
// table-driven cases cover drops that must not merge and drags near the screen edges. The farming
// cases add a listener that notes every coin credit, then compare those notes with the animator's
// recorded triggers. Touch input takes effect only when frames run, so each finger action is
// followed by at least one frame.
float Horizontal(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

class MergeAnimalTest : public AnimalsFixture {
protected:
    // Two tiles side by side, so a merge shows on whose tile the new animal lands.
    static TestFarmOptions TwoTiles() { return AnimalTiles({{-2, 0, 0}, {2, 0, 0}}, 2); }
    MergeAnimalTest() : AnimalsFixture(CalmAnimals(), TwoTiles()) {}
};

TEST_F(MergeAnimalTest, AGrabbedAnimalFollowsTheFingerOverTheDragPlaneAndPulses) {
    MergeAnimal& animal = SpawnGrown(0, {-2, 0, 0}, 0);
    Grab(animal);
    EXPECT_TRUE(farm().input->isHoldingAnimal);
    EXPECT_EQ(farm().input->holdingAnimal.Get(), &animal);
    EXPECT_TRUE(animal.isPulled);
    EXPECT_FALSE(animal.animalAI->IsEnabled());
    EXPECT_EQ(haptics().CountOf(HapticKind::LightImpact), 1u);

    const Vector3 target{-1, 0, 1.5f};
    DragTo(farm().ScreenPointOf(target));
    // Only x and z are compared, so the check does not depend on the height at which the drag
    // carries the animal.
    EXPECT_LT(Horizontal(animal.Object().Position(), target), 0.05f);

    // The held pulse stays between 100 % and 112.5 % of the animal's size.
    float smallest = 10, largest = 0;
    // The finger is sent to the same pixel before each of 40 frames, about 0.67 s, so only the
    // pulse changes the size. Dividing by startSize makes the bounds independent of the template's
    // scale.
    for (int i = 0; i < 40; ++i) {
        FingerMove(fingerAt_);
        RunFrames(1);
        smallest = std::min(smallest, animal.Object().LocalScale().x / animal.startSize.x);
        largest = std::max(largest, animal.Object().LocalScale().x / animal.startSize.x);
    }
    EXPECT_GE(smallest, 1.0f - 1e-4f);
    EXPECT_LE(largest, 1.125f + 1e-4f);
    // A size frozen at 100 % would satisfy both bounds above; this requires the pulse to cover
    // most of its 12.5 % range.
    EXPECT_GT(largest - smallest, 0.1f);
    Release();
}

TEST_F(MergeAnimalTest, TwoAnimalsOfOneLevelMergeIntoTheNextOnThePartnersTile) {
    MergeAnimal& dragged = farm().PlaceAnimal(0, {-2, 0, 0}, 0);
    MergeAnimal& partner = farm().PlaceAnimal(0, {2, 0, 0}, 1);
    RunSeconds(0.5f);
    const Vector3 partnerStood = partner.Object().Position();
    // The merge destroys both animals, so handles, which test false once their target is gone, are
    // checked afterwards instead of the references.
    Handle<MergeAnimal> draggedHandle(&dragged), partnerHandle(&partner);
    std::vector<MergeAnimal*> announced;
    roster().OnMergeAnimalSpawned.Add(this, [&](MergeAnimal* a) { announced.push_back(a); });
    ASSERT_EQ(roster().currentAnimals, 2);

    DragOnto(dragged, partner);
    // Read straight after the release, while the dragged animal still exists; the 0.7 s that
    // follow let the merge finish and remove it.
    EXPECT_TRUE(dragged.IsMerging());
    EXPECT_FALSE(farm().input->isHoldingAnimal);
    RunSeconds(0.7f);

    EXPECT_FALSE(draggedHandle);
    EXPECT_FALSE(partnerHandle);
    ASSERT_EQ(announced.size(), 1u);
    const std::vector<MergeAnimal*> live = farm().LiveAnimals();
    ASSERT_EQ(live.size(), 1u);
    MergeAnimal& merged = *live[0];
    EXPECT_EQ(announced[0], &merged);
    EXPECT_EQ(merged.MergeLevel(), 1);
    EXPECT_EQ(merged.OwnerTile(), farm().tiles[1]);
    // Two animals leave and one arrives, so the occupancy drops from 2 to 1.
    EXPECT_EQ(roster().currentAnimals, 1);
    EXPECT_EQ(haptics().CountOf(HapticKind::MediumImpact), 1u);
    // Spawned where the partner was lifted to; its walking agent sets it down on the ground there,
    // so a chain of merges never leaves an animal hanging in the air.
    EXPECT_LT(Horizontal(merged.thisStartPos, partnerStood), 0.05f);
    EXPECT_NEAR(merged.thisStartPos.y, partnerStood.y, 0.02f);
    EXPECT_EQ(world().Pool().PendingReturns(), 1);  // the burst goes back to the pool after 2 s
    EXPECT_EQ(store().GetInt(MergeManager::SPAWNED_ANIMAL_COUNT, -1), 1);
    EXPECT_EQ(store().GetInt(std::string(MergeManager::SPAWNED_ANIMAL_INDEXES) + "0", -1), 1);
}

// Each dropped-elsewhere case snaps the animal back to where it was picked up.
struct SnapBackCase {
    const char* name;
    int draggedLevel;
    int otherLevel;  // -1: nobody there
};

// Runs each drop on the two-tile farm, with the other animal, if there is one, on the second tile.
class SnapBackTest : public MergeAnimalTest, public ::testing::WithParamInterface<SnapBackCase> {};

TEST_P(SnapBackTest, TheAnimalReturnsWithItsSizeTurnAndWanderingAndBothStay) {
    const SnapBackCase c = GetParam();
    MergeAnimal& dragged = farm().PlaceAnimal(c.draggedLevel, {-2, 0, 0.5f}, 0);
    MergeAnimal* other = c.otherLevel >= 0 ? &farm().PlaceAnimal(c.otherLevel, {2, 0, 0}, 1) : nullptr;
    RunSeconds(0.5f);
    const Vector3 pickedUpAt = dragged.Object().Position();
    const Quaternion turn = dragged.Object().Rotation();
    const size_t rosterSize = roster().spawnedAnimals.size();
    const int occupancy = roster().currentAnimals;
    // Cleared after the set-up so that the count of "Called" below covers this one drag and
    // release.
    log().Clear();

    Grab(dragged);
    // With nobody to aim at, the drop goes to empty ground about 3.2 units from the pick-up spot.
    DragTo(other ? farm().ScreenPointOf(*other) : farm().ScreenPointOf(Vector3{1, 0, 1.5f}));
    // Shows that the drag really carried the animal away; without it, an animal that never moved
    // would pass the return check.
    EXPECT_GT(Horizontal(dragged.Object().Position(), pickedUpAt), 1.0f);
    Release();

    EXPECT_EQ(log().CountOf("Called"), 1u);
    EXPECT_FALSE(dragged.IsMerging());
    EXPECT_FALSE(dragged.isPulled);
    // Exact equality after the single frame that Release runs: the old position is restored at
    // once, not eased towards, and the size is reset from whatever the pulse had reached.
    EXPECT_EQ(dragged.Object().Position(), pickedUpAt);
    EXPECT_EQ(dragged.Object().LocalScale(), dragged.startSize);
    EXPECT_EQ(Quaternion::Angle(dragged.Object().Rotation(), turn), 0.0f);
    EXPECT_TRUE(dragged.animalAI->IsEnabled());
    EXPECT_EQ(dragged.rend->SharedMaterial()->shader, Shader::kToon);
    EXPECT_EQ(roster().spawnedAnimals.size(), rosterSize);
    EXPECT_EQ(roster().currentAnimals, occupancy);
    // As long as the merge test waits for its merge, so one started by mistake would have changed
    // the number of live animals by now.
    RunSeconds(0.7f);
    EXPECT_EQ(farm().LiveAnimals().size(), rosterSize);
}

INSTANTIATE_TEST_SUITE_P(Drops, SnapBackTest,
                         ::testing::Values(SnapBackCase{"OverNothing", 1, -1}, SnapBackCase{"OnAnotherLevel", 2, 3},
                                           // Level 3 is the catalogue's last: a merge would have
                                           // nothing to become, so both animals stay.
                                           SnapBackCase{"OnTheLastLevel", 3, 3}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(MergeAnimalTest, ASnapBackPutsDownAnyTreeHoldAsATreeResetDoes) {
    MergeAnimal& animal = SpawnGrown(1, {-2, 0, 0}, 0);
    int putDowns = 0;
    farm().input->OnTreePutDown.Add(this, [&] { ++putDowns; });
    // The flag is set by hand, so no tree is needed. The animal is then released where it was
    // grabbed, with no partner there, which takes the snap-back path.
    farm().input->isHoldingTree = true;
    Grab(animal);
    Release();
    EXPECT_EQ(putDowns, 1);
    EXPECT_FALSE(farm().input->isHoldingTree);
}

TEST_F(MergeAnimalTest, WhileDraggedItLogsTheNormalisedFingerPositionOnEveryUpdate) {
    MergeAnimal& animal = SpawnGrown(0, {-2, 0, 0}, 0);
    Grab(animal);
    log().Clear();
    const Vector2 at{405, 240};  // u = 0.25, v = -0.25 on the 540 × 960 screen
    // Of the three steps only the last lands on the pixel, so the expected text appears once; the
    // earlier steps log other positions.
    DragTo(at, 3);
    EXPECT_EQ(log().CountOf("(0.25, -0.25)"), 1u);
    // A finger resting on the same pixel logs again, so the line is tied to the update and not to
    // a change of position.
    FingerMove(at);
    RunFrames(1);
    EXPECT_EQ(log().CountOf("(0.25, -0.25)"), 2u);
    Release();
}

struct EdgeCase {
    const char* name;
    Vector2 pixels;
    bool pans;
};

class EdgePanTest : public MergeAnimalTest, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(EdgePanTest, NearAnEdgeTheDragScrollsTheView) {
    const EdgeCase c = GetParam();
    MergeAnimal& animal = SpawnGrown(0, {-2, 0, 0}, 0);
    Grab(animal);
    DragTo(c.pixels, 2);
    // Taken once the finger is already at the test pixel, so any scrolling on the way there is
    // left out of the measurement.
    const Vector3 before = farm().input->camTarget;
    const int updates = 10;
    for (int i = 0; i < updates; ++i) {
        FingerMove(c.pixels);
        RunFrames(1);
    }
    const Vector3 moved = farm().input->camTarget - before;
    const ScreenInfo& screen = scene().Screen();
    const float u = c.pixels.x / screen.width - 0.5f, v = c.pixels.y / screen.height - 0.5f;
    if (c.pans) {
        // Each update nudges the target against (−u, 0, −v) by dt × sensitivity × 10.
        const float step = scene().Time().SmoothedDeltaTime() * 10 * updates;
        // For the left case u = 20 / 540 − 0.5 ≈ −0.46 and v = 0. With 1/60 s updates the ten of
        // them give a step of about 1.67, so the target moves about −0.77 along x and stays put
        // along z.
        EXPECT_NEAR(moved.x, u * step, 1e-3f);
        EXPECT_NEAR(moved.z, v * step, 1e-3f);
    } else {
        EXPECT_EQ(moved, Vector3::Zero());
    }
    EXPECT_EQ(moved.y, 0.0f);
    Release();
}

// Each pair brackets the border on its axis: scrolling has to begin between 0.39 and 0.46 from the
// centre across the screen, and between 0.45 and 0.48 up it.
INSTANTIATE_TEST_SUITE_P(Edges, EdgePanTest,
                         ::testing::Values(EdgeCase{"Left", {20, 480}, true},          // u = −0.46
                                           EdgeCase{"Top", {270, 940}, true},          // v = +0.48
                                           EdgeCase{"InsideLeft", {60, 480}, false},   // u = −0.39
                                           EdgeCase{"InsideTop", {270, 910}, false}),  // v = +0.45
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Farming: first coins 2 to 3.25 s after setup, then every 2 s, held or not; each tick shows the
// amount as floating text taken from the pool.
class FarmingTest : public MergeAnimalTest {
protected:
    void SetUp() override {
        // The base set-up builds the farm, so it has to run before the inventory can be listened
        // to.
        MergeAnimalTest::SetUp();
        farm().inventory->OnResourceChanged.Add(this, [this](ResourceType type) {
            if (type == ResourceType::Coins) credits.push_back(scene().Time().Time());
        });
    }
    BigAmount Coins() { return farm().inventory->GetResource(ResourceType::Coins)->CurrentResourceCount(); }

    // One scene time per change of the coin amount; the number of entries serves as the tick
    // count.
    std::vector<double> credits;
};

TEST_F(FarmingTest, EachAnimalFarmsFirstAfterTwoToThreeAndAQuarterSecondsThenEveryTwo) {
    constexpr double kFrame = 1.0 / 60;
    struct Farmer {
        MergeAnimal* animal;
        // Frame in which this animal was placed; its first tick is measured from here, not from
        // the start of the test.
        long setupFrame;
    };
    std::vector<Farmer> farmers;
    for (int i = 0; i < 8; ++i) {
        const long frame = scene().Time().FrameCount();
        // Levels cycle through 0, 1 and 2 so that different rewards add up; the first four animals
        // belong to the first tile and the rest to the second.
        farmers.push_back({&farm().PlaceAnimal(i % 3, {-3.5f + i * 0.9f, 0, 0}, i < 4 ? 0 : 1), frame});
        RunFrames(7);
    }
    // Even the slowest start at 3.25 s leaves room for ticks at 5.25, 7.25 and 9.25 s, hence the
    // four expected per animal.
    RunSeconds(11);

    BigAmount earned;
    size_t ticks = 0;
    std::vector<double> firstTicks;
    for (const Farmer& f : farmers) {
        std::vector<long> frames;
        // None of these animals is held, so every tick sets the Farm trigger, and the recorded
        // call frames give the tick times.
        for (const AnimatorCall& call : f.animal->animator->Calls())
            if (call.kind == AnimatorCall::Kind::SetTrigger && call.name == "Farm") frames.push_back(call.frame);
        ASSERT_GE(frames.size(), 4u);
        // An animal placed in frame 10 whose first trigger comes in frame 160 gives 150 / 60 = 2.5
        // s.
        const double first = (frames[0] - f.setupFrame) * kFrame;
        firstTicks.push_back(first);
        EXPECT_GE(first, 2.0 - 1e-6);
        EXPECT_LE(first, 3.25 + 2 * kFrame);
        for (size_t i = 1; i < frames.size(); ++i)
            EXPECT_NEAR((frames[i] - frames[i - 1]) * kFrame, 2.0, 1.01 * kFrame);
        // The reward is asked for with the level counted from 1, so a level 2 animal earns the
        // reward of 3 on each tick.
        earned += roster().reward.GetAlphaNvalue(static_cast<float>(f.animal->MergeLevel() + 1)) *
                  static_cast<double>(frames.size());
        ticks += frames.size();
    }
    // Credits and triggers are recorded independently, so equal totals show that no tick paid
    // twice or not at all.
    EXPECT_EQ(credits.size(), ticks);
    EXPECT_NEAR(Coins().ToDouble(), earned.ToDouble(), earned.ToDouble() * 1e-6);
    // The start is jittered, so the animals do not all farm in the same frame.
    std::sort(firstTicks.begin(), firstTicks.end());
    // Each value is relative to the animal's own placement, so the seven-frame stagger adds
    // nothing to this spread.
    EXPECT_GT(firstTicks.back() - firstTicks.front(), 0.3);
}

TEST_F(FarmingTest, EachTickFloatsTheAmountFromAPooledText) {
    MergeAnimal& animal = farm().PlaceAnimal(2, {-2, 0, 0}, 0);
    while (credits.empty()) RunFrames(1);
    std::vector<TextParticleController*> texts;
    scene().FindAll(texts);
    ASSERT_EQ(texts.size(), 1u);
    const BigAmount reward = roster().reward.GetAlphaNvalue(3);
    EXPECT_EQ(texts[0]->textLabel->Text(), "+ <sprite=0> " + reward.ToString("F2"));
    EXPECT_LT(Horizontal(texts[0]->Object().Position(), animal.Object().Position()), 1e-4f);
    EXPECT_LT(Quaternion::Angle(texts[0]->Object().Rotation(), AnimalsCatalogue::kFarmTextTurn), 0.01f);

    // Back in the pool 1.25 s later, and taken out again, not rebuilt, by the next tick.
    const Template& text = catalogue().farmText;
    RunSeconds(1.3f);
    EXPECT_EQ(world().Pool().IdleCount(text), 1);
    // Remembers the count so that the loop below stops in the very frame of the next credit, while
    // its text is still showing.
    const size_t ticks = credits.size();
    while (credits.size() == ticks) RunFrames(1);
    EXPECT_EQ(world().Pool().IdleCount(text), 0);
    texts.clear();
    scene().FindAll(texts, true);
    // Still a single text controller after two ticks, so the second tick reused the first one's
    // text.
    EXPECT_EQ(texts.size(), 1u);
}

TEST_F(FarmingTest, AHeldAnimalKeepsFarmingWithoutItsHop) {
    MergeAnimal& animal = SpawnGrown(1, {-2, 0, 0}, 0);
    Grab(animal);
    // Both records are cleared after the grab, so ticks and hops from before the hold do not
    // count.
    credits.clear();
    animal.animator->ClearCalls();
    // Five seconds are enough for two ticks: the first comes at most 3.25 s after placement, of
    // which about half a second has passed, and the second 2 s later.
    for (int i = 0; i < 5 * 60; ++i) {
        FingerMove(fingerAt_);
        RunFrames(1);
    }
    EXPECT_GE(credits.size(), 2u);
    // Coins arrived without a single trigger, so paying out does not depend on the animation being
    // played.
    EXPECT_EQ(animal.animator->CountCalls(AnimatorCall::Kind::SetTrigger, "Farm"), 0u);
    Release();
}

}  // namespace
}  // namespace mf::test
