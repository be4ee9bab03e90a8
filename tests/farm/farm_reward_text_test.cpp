// Floating rewards of neighbours: one rising beside another starts a lane higher, so the two never
// print over each other; a reward far away keeps the first lane.
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "economy/big_amount.h"
#include "farm/reward_text_lanes.h"
#include "farm_fixture.h"
#include "platform/object_pool.h"
#include "platform/particle_system.h"
#include "platform/text_label.h"
#include "presentation/text_particle_controller.h"

namespace mf::test {
namespace {

class FarmRewardTextTest : public FarmTest {
protected:
    const RewardTextLanes& Reward(Vector3 at) {
        SceneObject& text = world().Pool().Take(farm().templates.rewardTexts[0], at, Quaternion::Identity());
        RunFrames(1);
        return *text.GetComponent<RewardTextLanes>();
    }
    static bool Drawn(const RewardTextLanes& reward) {
        const auto* text = reward.GetComponent<TextParticleController>();
        return text && text->textParticleSystem->Renderer().enabled;
    }
};

TEST_F(FarmRewardTextTest, NeighboursRiseInLanesOfTheirOwnAndFreeThemWhenDone) {
    Build();
    RunFrames(1);
    const RewardTextLanes& first = Reward({0, 0, 0});
    const RewardTextLanes& beside = Reward({0.4f, 0, 0.2f});
    const RewardTextLanes& third = Reward({-0.3f, 0, 0});
    const RewardTextLanes& farAway = Reward({4, 0, 0});
    EXPECT_EQ(first.Lane(), 0);
    EXPECT_EQ(beside.Lane(), 1);
    EXPECT_EQ(third.Lane(), 2);
    EXPECT_EQ(farAway.Lane(), 0);
    const float lift = beside.text.Get()->LocalPosition().y - first.text.Get()->LocalPosition().y;
    EXPECT_NEAR(lift, first.laneHeight, 1e-4f);

    RunSeconds(first.riseSeconds + 0.1f);
    EXPECT_EQ(Reward({0.1f, 0, 0}).Lane(), 0) << "the others have risen and gone";
}

// A burst denser than the lanes: the rewards that find every lane beside them taken are not
// printed, so those that show never share a lane; once the burst has risen, rewards print again.
TEST_F(FarmRewardTextTest, ABurstBeyondTheLanesLeavesTheExtraRewardsUnprinted) {
    Build();
    RunFrames(1);
    std::vector<const RewardTextLanes*> burst;
    for (int i = 0; i < 7; ++i) burst.push_back(&Reward({0.05f * static_cast<float>(i), 0, 0}));
    std::vector<int> printedLanes;
    for (const RewardTextLanes* reward : burst) {
        EXPECT_EQ(reward->Printed(), Drawn(*reward)) << "the text shows exactly when printed";
        if (reward->Printed()) printedLanes.push_back(reward->Lane());
    }
    EXPECT_EQ(printedLanes, (std::vector<int>{0, 1, 2, 3}));

    RunSeconds(burst[0]->riseSeconds + 0.1f);
    const RewardTextLanes& after = Reward({0, 0, 0});
    EXPECT_TRUE(after.Printed());
    EXPECT_TRUE(Drawn(after));
    EXPECT_EQ(after.Lane(), 0);
}

// What the picture takes of a particle, to the bit: all but its velocity, whose zeros may differ
// in sign between two paths that are otherwise the same.
std::array<uint32_t, 11> DrawnBits(const Particle& p) {
    const float drawn[] = {p.position.x, p.position.y,   p.position.z,   p.age,          p.lifetime,    p.startSize,
                           p.rotation,   p.startColor.r, p.startColor.g, p.startColor.b, p.startColor.a};
    return std::bit_cast<std::array<uint32_t, 11>>(drawn);
}

// The coin beside a reward's amount is a particle system of its own. On the text's first trip it
// starts a frame after the text, once the label has made the coin, and flies the text's very path
// a frame behind; on every later trip it starts with the text, so it shows the text's particle.
TEST_F(FarmRewardTextTest, TheCoinFliesTheTextsPathAFrameBehindThenShowsTheTextsParticle) {
    Build();
    RunFrames(1);
    const Template& recipe = farm().templates.rewardTexts[0];
    for (int trip = 0; trip < 3; ++trip) {
        SCOPED_TRACE(trip);
        SceneObject& root = world().Pool().Take(recipe, {0.5f, 0, 0.5f}, Quaternion::Identity());
        auto& controller = *root.GetComponent<TextParticleController>();
        controller.Init(BigAmount(4803));
        world().Pool().Return(root, 1.25f);
        const ParticleSystem& text = *controller.textParticleSystem;
        std::vector<Particle> textPath;
        int framesSeen = 0;
        for (int frame = 0; root.ActiveInHierarchy(); ++frame) {
            RunFrames(1);
            const ParticleSystem* coin = controller.childTextParticleSystem.Get();
            ASSERT_NE(coin, nullptr);
            ASSERT_LE(text.ParticleCount(), 1);
            textPath.push_back(text.ParticleCount() ? text.Particles()[0] : Particle{});
            if (coin->ParticleCount() == 0) continue;
            const size_t behind = trip == 0 ? 1 : 0;
            ASSERT_GE(textPath.size(), behind + 1);
            EXPECT_EQ(DrawnBits(coin->Particles()[0]), DrawnBits(textPath[textPath.size() - 1 - behind])) << frame;
            ++framesSeen;
        }
        EXPECT_GT(framesSeen, 50);
    }
}

class FarmRewardBesideTextTest : public FarmRewardTextTest {
protected:
    struct Case {
        const char* name;
        Vector3 feet;
        size_t level;  // a taller animal's reward starts higher
    };
    size_t TallestLevel() { return farm().templates.rewardTexts.size() - 1; }

    ScreenRect OnScreen(TextLabel& label) {
        label.ForceMeshUpdate();
        ScreenRect box;
        for (const Vector3& v : label.GetMesh()->Positions())
            box.Take(ScreenPointOf(label.Object().LocalToWorld().MultiplyPoint3x4(v)));
        return box;
    }

    // Plays a reward from an animal at `c.feet` through its whole rise, drawn as the renderer draws
    // it (the label's mesh at each particle), and checks it never covers `kept`.
    void ExpectRisesClearOf(TextLabel& kept, const Case& c) {
        SCOPED_TRACE(c.name);
        const ScreenRect keptBox = OnScreen(kept);
        SceneObject& root = world().Pool().Take(farm().templates.rewardTexts[c.level], c.feet, Quaternion::Identity());
        auto& controller = *root.GetComponent<TextParticleController>();
        controller.Init(BigAmount(4803));
        world().Pool().Return(root, 1.3f);
        const TextLabel& label = *controller.textLabel;
        const ParticleSystem& rise = *controller.textParticleSystem;
        EXPECT_LT(std::fabs(label.Object().Position().x - c.feet.x), 2.2f)
            << "it stays within about a tile of its animal";
        int framesSeen = 0;
        for (int frame = 0; frame < 70; ++frame) {
            RunFrames(1);
            for (const Particle& particle : rise.Particles()) {
                ScreenRect reward;
                const Matrix4x4 at = rise.MeshParticleMatrix(particle);
                for (const Vector3& v : label.GetMesh()->Positions())
                    reward.Take(ScreenPointOf(at.MultiplyPoint3x4(v)));
                ++framesSeen;
                if (reward.Overlaps(keptBox)) {
                    ADD_FAILURE() << "seen over the kept text at frame " << frame;
                    return;
                }
            }
        }
        EXPECT_GT(framesSeen, 30) << "the reward was seen rising";
    }
};

// A reward rising where the eye would see it over the price of the land on offer steps aside, so
// the price stays readable; one far from it rises where it always does.
TEST_F(FarmRewardBesideTextTest, RewardsRiseBesideALandPriceNeverOverIt) {
    Build();
    RunFrames(2);
    TextLabel* price = nullptr;
    for (UnlockableTile* piece : farm().land.pieces)
        if (piece->textCanvas && piece->textCanvas->ActiveInHierarchy()) price = piece->tilecostText.Get();
    ASSERT_NE(price, nullptr) << "a land piece is on offer";
    const Vector3 p = price->Object().Position();
    // An animal stands at least 0.1 inside its own tile, 1.1 from the middle of the piece beside it.
    const Case cases[] = {
        {"beside, nearer the eye", {p.x - 1.1f, 0, p.z - 0.4f}, 0},
        {"beside, level with it", {p.x - 1.2f, 0, p.z}, 0},
        {"beside on the other hand", {p.x + 1.1f, 0, p.z - 0.3f}, 0},
        {"in front, a tall animal at the edge of the tile before it", {p.x, 0, p.z - 1.1f}, TallestLevel()}};
    for (const Case& c : cases) ExpectRisesClearOf(*price, c);

    // Far from the price the text rises straight over its animal.
    SceneObject& far =
        world().Pool().Take(farm().templates.rewardTexts[0], {p.x + 4, 0, p.z - 3}, Quaternion::Identity());
    RunFrames(1);
    EXPECT_NEAR(far.GetComponent<RewardTextLanes>()->text->Position().x, p.x + 4, 1e-4f);
}

// The countdown over a regrowing tree stands above the ground; rewards from the tile in front of
// it rise beside it all the same.
TEST_F(FarmRewardBesideTextTest, RewardsRiseBesideATreeCountdownNeverOverIt) {
    Build();
    RunFrames(2);
    TextLabel* countdown = nullptr;
    for (Tile* tile : farm().land.tiles)
        if (tile->isUnlocked && !tile->treeDictionaries.empty()) countdown = tile->treeDictionaries.back().second.Get();
    ASSERT_NE(countdown, nullptr) << "a tree tile is unlocked";
    countdown->Object().Parent()->SetActive(true);  // as while its tree grows back
    countdown->SetText("06:73");
    RunFrames(1);
    const Vector3 t = countdown->Object().Position();
    const float front = std::round(t.z / 2) * 2 - 1.1f;  // the nearest an animal of the tile before stands
    const Case cases[] = {{"straight in front", {t.x, 0, front}, 0},
                          {"in front, a little aside", {t.x + 0.6f, 0, front - 0.3f}, 0},
                          {"further in front, a tall animal", {t.x - 0.3f, 0, front - 0.6f}, TallestLevel()}};
    for (const Case& c : cases) ExpectRisesClearOf(*countdown, c);
}

}  // namespace
}  // namespace mf::test
