// Floating rewards of neighbours: one rising beside another starts a lane higher, so the two never
// print over each other; a reward far away keeps the first lane.
#include "farm/reward_text_lanes.h"
#include "farm_fixture.h"
#include "platform/object_pool.h"

namespace mf::test {
namespace {

class FarmRewardTextTest : public FarmTest {
protected:
    const RewardTextLanes& Reward(Vector3 at) {
        SceneObject& text = world().Pool().Take(farm().templates.rewardTexts[0], at, Quaternion::Identity());
        RunFrames(1);
        return *text.GetComponent<RewardTextLanes>();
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

}  // namespace
}  // namespace mf::test
