// The last two steps with the farm's own trees: pull the tree until it comes free, drop it into the
// shredder. A tree that springs back brings back the pulling step.
#include "trees/tree_stretch.h"
#include "tutorial_fixture.h"

namespace mf::test {
namespace {

class TutorialTreeStepsTest : public TutorialTest {
protected:
    void SetUp() override {
        MarkBought(farm_tuning::kFirstOfferedTileIndex);
        BuildFirstLaunch();
        RunFrames(1);
        ASSERT_NE(Tutorial().tree.Get(), nullptr) << "the farm points the tutorial at a tree";
    }
    TreeStretch& Tree() { return *Tutorial().tree; }
    // Puts a finger on the tutorial's tree and drags it up until the shredder step shows (or two
    // seconds of pulling); the finger stays down. Returns where it is.
    Vector2 PullTheTree(bool untilPlucked = false) {
        Vector2 at = ScreenPointOf(Tutorial().tree->Object().Position() + Vector3{0, 0.6f, 0});
        FingerDown(at);
        RunFrames(1);
        for (int i = 0; i < 120 && Step() != TutorialStep::Shredder && !(untilPlucked && Tree().isPlucked); ++i) {
            at.y += 10;
            FingerMove(at);
            RunFrames(1);
        }
        return at;
    }
    void CarryAndLetGo(Vector2 from, Vector2 to) {
        for (int i = 1; i <= 12; ++i) {
            FingerMove(Vector2::Lerp(from, to, static_cast<float>(i) / 12));
            RunFrames(1);
        }
        FingerUp();
        RunFrames(1);
    }
    float DimOf(const Handle<UiImage>& hole) { return hole->Object().Child(0)->GetComponent<UiImage>()->color.a; }
};

TEST_F(TutorialTreeStepsTest, ATreeThatSpringsBackBringsBackThePullAndTheShredderEndsTheTutorial) {
    PlayToTheTreeStep();
    EXPECT_TRUE(Shown(Tutorial().treeHoleImage));
    EXPECT_FALSE(Shown(Tutorial().shredderHoleImage));
    EXPECT_FLOAT_EQ(DimOf(Tutorial().treeHoleImage), 0.75f);

    Vector2 at = PullTheTree();
    ASSERT_EQ(Step(), TutorialStep::Shredder);
    EXPECT_GT(EndOf(TutorialStep::TreePluck), EndOf(TutorialStep::LandBuild));
    RunFrames(1);
    EXPECT_TRUE(Shown(Tutorial().treeHoleImage));
    EXPECT_TRUE(Shown(Tutorial().shredderHoleImage));
    EXPECT_FLOAT_EQ(DimOf(Tutorial().treeHoleImage), 0.3f);
    EXPECT_FLOAT_EQ(DimOf(Tutorial().shredderHoleImage), 0.3f);

    FingerUp();  // let go away from the shredder: the tree goes home
    RunFrames(1);
    EXPECT_EQ(Step(), TutorialStep::TreePluck);
    EXPECT_FALSE(Shown(Tutorial().shredderHoleImage));
    RunSeconds(1);  // the tree settles back
    EXPECT_TRUE(Shown(Tutorial().treeHoleImage));

    at = PullTheTree();
    ASSERT_EQ(Step(), TutorialStep::Shredder) << "plucking it again brings back the shredder step";
    RunSeconds(0.5f);  // the shredder slides in
    CarryAndLetGo(at, ScreenOf(Tutorial().shredderHoleImage));
    EXPECT_EQ(Step(), TutorialStep::Done);
    EXPECT_TRUE(log().Contains("complete"));
    EXPECT_GT(EndOf(TutorialStep::Shredder), EndOf(TutorialStep::TreePluck));
    RunFrames(2);
    EXPECT_TRUE(NothingShown());
}

TEST_F(TutorialTreeStepsTest, ATreeShreddedBeforeItsStepIsPointedAtOnlyOnceItHasRegrown) {
    PlayToTheMergeStep();
    const Vector2 at = PullTheTree(true);
    ASSERT_TRUE(Tree().isPlucked);
    RunSeconds(0.5f);  // the shredder slides in
    CarryAndLetGo(at, ScreenPointOf(Tutorial().shredderTransform->Position()));
    ASSERT_FALSE(Tree().Object().ActiveInHierarchy()) << "shredded, away until it regrows";
    EXPECT_EQ(Step(), TutorialStep::Merge) << "a shredded tree is not the tutorial's step yet";

    MergeTheFirstTwo();
    for (int frame = 0; frame < 240 && Step() != TutorialStep::TreePluck; ++frame) RunFrames(1);
    ASSERT_EQ(Step(), TutorialStep::TreePluck);
    RunFrames(1);
    EXPECT_FALSE(Shown(Tutorial().treeHoleImage)) << "no hole over an empty spot";
    EXPECT_FALSE(Shown(Tutorial().handImage));
    for (int frame = 0; frame < 60 * 30 && !Tree().Object().ActiveInHierarchy(); ++frame) RunFrames(1);
    ASSERT_TRUE(Tree().Object().ActiveInHierarchy()) << "the tile regrows it";
    RunFrames(1);
    EXPECT_TRUE(Shown(Tutorial().treeHoleImage));
    EXPECT_TRUE(Shown(Tutorial().handImage));
}

}  // namespace
}  // namespace mf::test
