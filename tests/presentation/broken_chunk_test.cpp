// Resource chunks on the default farm: the kinds that arrive at once, the flights that arrive with
// a bump, and a chunk that is destroyed on its way.
#include "presentation/broken_chunk.h"

#include <algorithm>

#include "economy/inventory_manager.h"
#include "economy/resource_data.h"
#include "farm/farm_fixture.h"
#include "platform/object_pool.h"
#include "platform/random.h"
#include "platform/ui_rect.h"
#include "presentation/in_game_ui_manager.h"

namespace mf::test {
namespace {

// Launches pooled wood chunks with Init and judges each by what the inventory holds before, during
// and after the flight. SetUp builds the farm and runs two frames, so every test starts with a
// live HUD and inventory. A test reads the balance first, because the checks are on the difference
// and not on an absolute amount. The credit is tied to the chunk's end, so time is advanced in
// steps that fall on either side of it.
class BrokenChunkTest : public FarmTest {
protected:
    void SetUp() override {
        Build();
        RunFrames(2);
    }
    double Balance(ResourceType type) {
        return static_cast<double>(farm().inventory->GetResource(type)->CurrentResourceCount());
    }
    BrokenChunk& NewChunk(Vector3 at = {0, 1, 0}) {
        SceneObject& object = world().Pool().Take(farm().trees.woodChunk, at, Quaternion::Identity());
        return *object.GetComponent<BrokenChunk>();
    }
    float WoodIconScale() { return farm().hud.manager->woodIcon->Object().LocalScale().x; }
};

TEST_F(BrokenChunkTest, KindsWithoutAFlightCreditAtOnceWithoutABump) {
    for (const ChunkBehaviour kind : {ChunkBehaviour::SendToBackPack, ChunkBehaviour::FadeToZero,
                                      ChunkBehaviour::SendToAgent, ChunkBehaviour::SendToInteractable}) {
        SCOPED_TRACE(static_cast<int>(kind));
        const double coins = Balance(ResourceType::Coins);
        BrokenChunk& chunk = NewChunk();
        chunk.Init(kind, ResourceType::Coins, nullptr, 7);
        EXPECT_EQ(Balance(ResourceType::Coins), coins + 7) << "in the same frame as Init";
        EXPECT_TRUE(chunk.Object().IsDestroyed());
        // A bump would show in the icon scales over the following frames, so three pass before
        // both are checked.
        RunFrames(3);
        EXPECT_FLOAT_EQ(WoodIconScale(), 1);
        EXPECT_FLOAT_EQ(farm().hud.manager->coinIcon->Object().LocalScale().x, 1);
    }
}

TEST_F(BrokenChunkTest, AFlightFromTheCounterToASpotInTheWorldArrivesThereWithABump) {
    SceneObject& spot = scene().CreateObject("spot");
    spot.SetPosition({1, 0, 2});
    const double wood = Balance(ResourceType::Wood);
    BrokenChunk& chunk = NewChunk();
    // The handle turns false once the object is gone, which the plain chunk reference cannot tell.
    const Handle<SceneObject> object(&chunk.Object());
    chunk.Init(ChunkBehaviour::SendToWorldFromUi, ResourceType::Wood, &spot, 3);
    // The two runs bracket the landing: still in flight at 0.7 s, gone and credited by 0.8 s.
    RunSeconds(0.7f);
    ASSERT_TRUE(object);
    EXPECT_EQ(Balance(ResourceType::Wood), wood);
    EXPECT_LT(Vector3::Distance(object->Position(), spot.Position()), 0.1f) << "nearly there";
    RunSeconds(0.1f);
    EXPECT_FALSE(object);
    EXPECT_NEAR(Balance(ResourceType::Wood), wood + 3, 1e-6);
    float largest = 0;
    // The scale is sampled before each of 16 frames and the peak kept, so the test need not know
    // when the bump is largest.
    for (int i = 0; i < 16; ++i, RunFrames(1)) largest = std::max(largest, WoodIconScale());
    EXPECT_GT(largest, 1.1f) << "the counter bumps";
    EXPECT_FLOAT_EQ(WoodIconScale(), 1);
}

TEST_F(BrokenChunkTest, AChunkDestroyedOnItsWayStillCreditsItsAmountOnce) {
    const double wood = Balance(ResourceType::Wood);
    BrokenChunk& chunk = NewChunk();
    chunk.Init(ChunkBehaviour::SendToUi, ResourceType::Wood, nullptr, 5);
    RunSeconds(0.3f);
    EXPECT_EQ(Balance(ResourceType::Wood), wood);
    scene().Destroy(&chunk.Object());
    RunFrames(1);
    EXPECT_NEAR(Balance(ResourceType::Wood), wood + 5, 1e-6);
    // A second is longer than the whole flight would have lasted, so a second credit at the
    // planned landing would show.
    RunSeconds(1);
    EXPECT_NEAR(Balance(ResourceType::Wood), wood + 5, 1e-6);
}

TEST_F(BrokenChunkTest, AnUndrawnFlightLandsOnTheSameFrameAndDrawsTheSameRandomNumbers) {
    // A scene that nobody draws skips a flight's path and tumble, but never when the chunk lands nor
    // what it takes from the scene's random numbers: the rest of the game plays on the same.
    struct Flight {
        int frames = 0;
        uint64_t nextRandom = 0;
    };
    const auto fly = [&](bool drawn, const Random& start) {
        scene().SetDrawn(drawn);
        // Both flights begin from the same generator state; otherwise the second would continue
        // where the first left off.
        scene().Rng() = start;
        const double wood = Balance(ResourceType::Wood);
        NewChunk().Init(ChunkBehaviour::SendToUi, ResourceType::Wood, nullptr, 2);
        Flight flight;
        // Drawing from a copy shows the next number without advancing the scene's own generator.
        flight.nextRandom = Random(scene().Rng()).Next();
        // Counts frames until the credit arrives; the limit of 600 ends the loop if a chunk never
        // lands.
        for (; Balance(ResourceType::Wood) < wood + 2 && flight.frames < 600; ++flight.frames) RunFrames(1);
        return flight;
    };
    const Random start = scene().Rng();
    const Flight drawn = fly(true, start);
    const Flight undrawn = fly(false, start);
    EXPECT_GT(drawn.frames, 10);
    EXPECT_EQ(undrawn.frames, drawn.frames);
    EXPECT_EQ(undrawn.nextRandom, drawn.nextRandom);
}

}  // namespace
}  // namespace mf::test
