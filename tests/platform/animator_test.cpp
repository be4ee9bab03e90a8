/*
 * Drives an Animator through parameter calls and fixed 0.02 s frames, then checks its call log,
 * its walking state and the pose it gives the model. Parameter changes show at once through
 * GetBool, IsWalking and IsTriggerSet, while hops start and bobs advance as the scene runs frames.
 * The tests therefore set parameters first, run Frames next and read the pose last.
 */
#include "platform/animator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene.h"

namespace mf {
namespace {

constexpr float kDt = 0.02f;

class AnimatorTest : public ::testing::Test {
protected:
    AnimatorTest() : animator(scene.CreateObject("model").AddComponent<Animator>()) {
        animator.AddBool("Moving");
        animator.AddTrigger("Farm");
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene.Frame(kDt);
    }
    // Must stay declared before animator: members are initialised in declaration order, and the
    // reference is bound to a component created in this scene.
    Scene scene;
    Animator& animator;
};

TEST_F(AnimatorTest, RecordsEveryCallInOrderWithItsFrame) {
    using Kind = AnimatorCall::Kind;
    animator.SetBool("Moving", true);
    Frames(2);
    animator.SetTrigger("Farm");
    animator.ResetTrigger("Farm");
    // Calls that cannot take effect are still logged, with the fourth field false. That field
    // tells a misspelt or wrongly typed name apart from a call that worked.
    animator.SetBool("Walking", true);  // not declared
    animator.SetTrigger("Moving");      // a bool, not a trigger

    const std::vector<AnimatorCall> expected = {
        {Kind::SetBool, "Moving", true, true, 0},     {Kind::SetTrigger, "Farm", true, true, 2},
        {Kind::ResetTrigger, "Farm", false, true, 2}, {Kind::SetBool, "Walking", true, false, 2},
        {Kind::SetTrigger, "Moving", true, false, 2},
    };
    EXPECT_EQ(std::vector<AnimatorCall>(animator.Calls().begin(), animator.Calls().end()), expected);
    EXPECT_EQ(animator.CountCalls(Kind::SetTrigger, "Farm"), 1u);
    EXPECT_TRUE(animator.GetBool("Moving"));
    EXPECT_FALSE(animator.GetBool("Walking")) << "an undeclared name changes nothing";
    EXPECT_FALSE(animator.HasParameter("Walking"));
    EXPECT_FALSE(animator.GetBool("Farm")) << "a trigger is not a bool";
}

TEST_F(AnimatorTest, TheLogKeepsTheMostRecentCalls) {
    // Just over the capacity, and long enough for the oldest calls to have been dropped many times.
    for (const size_t calls :
         {Animator::kLogCapacity + 10, 2 * Animator::kLogCapacity + 1, 5 * Animator::kLogCapacity + 3}) {
        animator.ClearCalls();
        // The i % 3 pattern gives each log entry a value that depends on its call number, so a log
        // shifted by one entry fails. Entry k must be call number calls - kLogCapacity + k: with
        // ten calls too many, entry 0 is call 10, and 10 % 3 = 1 makes it false.
        for (size_t i = 0; i < calls; ++i) animator.SetBool("Moving", i % 3 == 0);
        const auto log = animator.Calls();
        ASSERT_EQ(log.size(), Animator::kLogCapacity) << calls;
        for (size_t k = 0; k < log.size(); ++k)
            ASSERT_EQ(log[k].value, (calls - Animator::kLogCapacity + k) % 3 == 0) << calls << " calls, entry " << k;
        // The count covers just the entries still in the log, so it stops at the capacity however
        // many calls were made.
        EXPECT_EQ(animator.CountCalls(AnimatorCall::Kind::SetBool, "Moving"), Animator::kLogCapacity);
    }
    animator.ClearCalls();
    EXPECT_TRUE(animator.Calls().empty());
}

TEST_F(AnimatorTest, TheWalkingParameterCanBeNamedAndRedeclared) {
    animator.SetWalkingParameter("Run");
    animator.SetBool("Moving", true);
    EXPECT_FALSE(animator.IsWalking()) << "not declared yet";
    animator.AddBool("Run", true);
    EXPECT_TRUE(animator.IsWalking());
    // Declaring a name again replaces its type, so the walking parameter no longer names a bool
    // and walking stops without any SetBool call.
    animator.AddTrigger("Run");
    EXPECT_FALSE(animator.IsWalking()) << "a trigger now";
    animator.SetWalkingParameter("Moving");
    EXPECT_TRUE(animator.IsWalking());
    animator.AddBool("Other");
    animator.SetBool("Other", false);
    EXPECT_TRUE(animator.IsWalking()) << "another bool";
    animator.SetBool("Moving", false);
    EXPECT_FALSE(animator.IsWalking());
    animator.AddBool("Moving", true);
    EXPECT_TRUE(animator.IsWalking()) << "declared again, on";
}

// A model at rest stays still until something sets it going; naming as its walking parameter one
// that is already set does.
TEST_F(AnimatorTest, AModelAtRestBobsOnceItsWalkingParameterNamesOneAlreadySet) {
    animator.AddBool("Run", true);
    // These frames let the model settle at rest first, so the later bob must come from the
    // renaming and not from the start of the scene.
    Frames(3);
    EXPECT_FLOAT_EQ(animator.Pose().offset.y, 0);
    animator.SetWalkingParameter("Run");
    Frames(3);
    EXPECT_GT(animator.Pose().offset.y, 0);
}

TEST_F(AnimatorTest, ATriggerPlaysOneHopAndIsUsedUp) {
    Frames(1);
    animator.SetTrigger("Farm");
    EXPECT_TRUE(animator.IsTriggerSet("Farm"));
    // One frame takes the trigger and starts the hop. The flag is then clear, so the same trigger
    // cannot start a second hop.
    Frames(1);
    EXPECT_FALSE(animator.IsTriggerSet("Farm"));
    EXPECT_TRUE(animator.IsHopping());
    Frames(5);
    EXPECT_GT(animator.Pose().offset.y, 0);
    // The cast drops any part frame, and the extra frame makes up for it. Five frames of the hop
    // have already run, so this surely passes its end.
    Frames(static_cast<int>(animator.hopSeconds / kDt) + 1);
    EXPECT_FALSE(animator.IsHopping());
    EXPECT_FLOAT_EQ(animator.Pose().offset.y, 0);
    EXPECT_EQ(animator.Pose().scale, Vector3::One());

    animator.SetTrigger("Farm");
    animator.ResetTrigger("Farm");
    // The trigger was withdrawn before any frame could take it, so this frame finds nothing to
    // play.
    Frames(1);
    EXPECT_FALSE(animator.IsHopping()) << "reset before the animator ran";
}

TEST_F(AnimatorTest, WalkingBobsAndFinishesItsStepWhenItStops) {
    Frames(3);
    EXPECT_FLOAT_EQ(animator.Pose().offset.y, 0);
    animator.SetBool("Moving", true);
    EXPECT_TRUE(animator.IsWalking());
    float highest = 0;
    for (int i = 0; i < 10; ++i) {
        Frames(1);
        // The peak may fall between two frames, so the largest sampled height is compared with
        // bobHeight within 5 percent.
        highest = std::max(highest, animator.Pose().offset.y);
    }
    EXPECT_NEAR(highest, animator.bobHeight, animator.bobHeight * 0.05f);
    // Stopped partway through a step: the model comes down, then stays down.
    Frames(1);
    animator.SetBool("Moving", false);
    Frames(1);
    EXPECT_GT(animator.Pose().offset.y, 0);
    // A step lasts 1 / stepsPerSecond seconds; dividing by kDt turns that into frames, and the
    // extra one covers the rounding down. That is enough to finish a step from any point in it.
    Frames(static_cast<int>(1 / (animator.stepsPerSecond * kDt)) + 1);
    EXPECT_FLOAT_EQ(animator.Pose().offset.y, 0);
    // More frames after landing show that the bob has ended and was not just passing through zero.
    Frames(7);
    EXPECT_FLOAT_EQ(animator.Pose().offset.y, 0);
}

}  // namespace
}  // namespace mf
