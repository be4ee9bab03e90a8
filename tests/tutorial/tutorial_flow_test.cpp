// The first launch's tutorial played through the touch screen: the spawn timer waits for the spawn
// button, each step ends only on its own action, a pause or quit sets the flag that skips it for
// good, and no step leaves a dimmed screen behind when its object has gone.
#include "economy/save_keys.h"
#include "platform/ui_system.h"
#include "tutorial_fixture.h"

namespace mf::test {
namespace {

using TutorialFlowTest = TutorialTest;

TEST_F(TutorialFlowTest, TheSpawnTimerWaitsForTheSpawnButtonOnAFirstLaunch) {
    BuildFirstLaunch();
    RunSeconds(3 * farm_tuning::kAnimalCooldown);
    EXPECT_EQ(Step(), TutorialStep::SpawnButton);
    EXPECT_TRUE(All<AnimalBoxContainer>().empty()) << "no box while the first step waits";
    EXPECT_EQ(farm().tileManager->animalTimer, farm_tuning::kAnimalTimerStart) << "the timer stands still";
    EXPECT_TRUE(Shown(Tutorial().buttonBlackBG));
    EXPECT_FLOAT_EQ(Tutorial().buttonBlackBG->color.a, 0.75f);
    EXPECT_TRUE(Shown(Tutorial().handImage));

    TapSpawnButton();
    EXPECT_GT(EndOf(TutorialStep::SpawnButton), 0);
    EXPECT_FALSE(Shown(Tutorial().buttonBlackBG)) << "the tap lifts the darkness";
    EXPECT_NE(WaitForLandedBox(2 * farm_tuning::kAnimalCooldown), nullptr) << "and the timer runs";
}

TEST_F(TutorialFlowTest, EachStepEndsOnlyOnItsOwnAction) {
    BuildFirstLaunch();
    RunFrames(1);
    // Touching the farm elsewhere does not end the first step.
    Tap(Aim(farm().land.tiles[0]->Object()));
    RunSeconds(1);
    ASSERT_EQ(Step(), TutorialStep::SpawnButton);

    TapSpawnButton();
    AnimalBoxContainer* box = WaitForLandedBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(Step(), TutorialStep::BoxPop);
    EXPECT_TRUE(Shown(Tutorial().boxHoleImage));
    TapSpawnButton();
    RunSeconds(0.5f);
    EXPECT_TRUE(Shown(Tutorial().boxHoleImage)) << "another tap on the button is not the box's";
    EXPECT_LT(EndOf(TutorialStep::BoxPop), 0);

    Tap(Aim(box->Object()));
    EXPECT_FALSE(Shown(Tutorial().boxHoleImage));
    EXPECT_GT(EndOf(TutorialStep::BoxPop), EndOf(TutorialStep::SpawnButton));

    PopNextBox();
    ASSERT_EQ(Step(), TutorialStep::Merge);
    EXPECT_TRUE(Shown(Tutorial().animalHoleImageOne));
    EXPECT_TRUE(Shown(Tutorial().animalHoleImageTwo));
    PopNextBox();  // a third animal is not the merge
    EXPECT_EQ(Step(), TutorialStep::Merge);
    EXPECT_TRUE(Shown(Tutorial().animalHoleImageOne));

    MergeTheFirstTwo();
    EXPECT_FALSE(Shown(Tutorial().animalHoleImageOne));
    EXPECT_FALSE(Shown(Tutorial().animalHoleImageTwo));
    EXPECT_GT(EndOf(TutorialStep::Merge), EndOf(TutorialStep::BoxPop));
    EXPECT_EQ(Step(), TutorialStep::Merge) << "the land step waits a moment";
    RunSeconds(1.25f);
    EXPECT_EQ(Step(), TutorialStep::LandBuild);
    EXPECT_TRUE(Shown(Tutorial().unlockHoleImage));
    EXPECT_TRUE(Shown(Tutorial().handImage));

    // A finger held where the hole is builds the piece; its step ends when the piece is built.
    RunSeconds(1);  // the camera turns to the piece
    FingerDown(ScreenOf(Tutorial().unlockHoleImage));
    for (int frame = 0; frame < 60 * 8 && !Tutorial().tile->isUnlocked; ++frame) RunFrames(1);
    FingerUp();
    RunFrames(1);
    ASSERT_TRUE(Tutorial().tile->isUnlocked);
    EXPECT_FALSE(Shown(Tutorial().unlockHoleImage));
    EXPECT_GT(EndOf(TutorialStep::LandBuild), EndOf(TutorialStep::Merge));
    RunSeconds(1.3f);
    EXPECT_EQ(Step(), TutorialStep::TreePluck);
}

// A player who leaves the game once, by a pause or a quit, is not led through it again.
class TutorialLeftMidwayTest : public TutorialTest, public ::testing::WithParamInterface<bool> {};

TEST_P(TutorialLeftMidwayTest, SkipsTheTutorialAtTheNextLaunch) {
    const bool quit = GetParam();
    BuildFirstLaunch();
    RunFrames(1);
    TapSpawnButton();
    PopNextBox();
    ASSERT_EQ(Step(), TutorialStep::BoxPop);
    ASSERT_FALSE(store().HasKey(save_keys::HAS_INITIALIZED_GAME));
    if (quit) {
        scene().Quit();
    } else {
        scene().Pause(true);
        scene().Pause(false);
        PopNextBox();
        EXPECT_EQ(Step(), TutorialStep::Merge) << "the running game goes on with its tutorial";
    }
    EXPECT_EQ(store().GetString(save_keys::HAS_INITIALIZED_GAME), "True");

    Rebuild(Launch::AsSaved);
    RunFrames(1);
    EXPECT_EQ(Step(), TutorialStep::Off);
    EXPECT_TRUE(Tutorial().HasStartedSpawnTimer());
    EXPECT_TRUE(NothingShown());
    EXPECT_NE(WaitForLandedBox(2 * farm_tuning::kAnimalCooldown), nullptr) << "boxes come without a tap";
}

INSTANTIATE_TEST_SUITE_P(PauseOrQuit, TutorialLeftMidwayTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& left) { return left.param ? "Quit" : "Pause"; });

TEST_F(TutorialFlowTest, HolesStayOnTheirAnimalsWhileTheCameraPans) {
    BuildFirstLaunch();
    RunFrames(1);
    PlayToTheMergeStep();
    const Camera& camera = *farm().cameraRig.camera;
    auto expectOnTheirAnimals = [&] {
        for (const auto& [hole, animal] : {std::pair{Tutorial().animalHoleImageOne, Tutorial().animalOne.Get()},
                                           std::pair{Tutorial().animalHoleImageTwo, Tutorial().animalTwo.Get()}}) {
            const Vector3 seen = camera.WorldToScreenPoint(animal->Object().Position());
            EXPECT_NEAR(Vector2::Distance(ScreenOf(hole), {seen.x, seen.y}), 0, 1.0f);
        }
    };
    // A drag across empty ground pans the view; the holes are placed after the camera moves. It
    // starts on the wild ground left of the animals: the land on offer (right of them) and the
    // trees would take the finger.
    const Vector3 before = farm().cameraRig.rig->Position();
    const Vector2 start = ScreenPointOf(farm_layout::PlotCentre(-1, 0) + Vector3{-0.5f, 0, 0});
    FingerDown(start);
    RunFrames(1);
    ASSERT_EQ(farm().input->CurrentInteractable(), nullptr);
    for (int i = 1; i <= 20; ++i) {
        FingerMove(start + Vector2{12.0f * i, 6.0f * i});
        RunFrames(1);
        expectOnTheirAnimals();
    }
    FingerUp();
    for (int i = 0; i < 30; ++i) {
        RunFrames(1);
        expectOnTheirAnimals();
    }
    EXPECT_GT(Vector3::Distance(farm().cameraRig.rig->Position(), before), 0.2f) << "the camera moved";
}

TEST_F(TutorialFlowTest, TheDarknessAroundAStepNeverKeepsAFingerFromTheFarm) {
    BuildFirstLaunch();
    RunFrames(1);
    const ScreenInfo& screen = scene().Screen();
    for (const Vector2 point :
         {Vector2{screen.width * 0.5f, screen.height * 0.5f}, Vector2{screen.width * 0.2f, screen.height * 0.6f}}) {
        EXPECT_FALSE(world().Ui().IsOverUi(point)) << point.x << ", " << point.y;
    }
    TapSpawnButton();
    ASSERT_NE(WaitForLandedBox(), nullptr);
    ASSERT_TRUE(Shown(Tutorial().boxHoleImage));
    EXPECT_FALSE(world().Ui().IsOverUi({screen.width * 0.5f, screen.height * 0.5f}));
}

// Animals merged away by hand, land already paid, a farm too full for a box: the tutorial moves on
// or waits with nothing on the screen, never behind a dimmed screen.
TEST_F(TutorialFlowTest, TheFirstAnimalsMergedAwayByHandMoveTheTutorialOn) {
    BuildFirstLaunch();
    RunFrames(1);
    PlayToTheMergeStep();
    PopNextBox();
    MergeAnimal* third = nullptr;
    for (MergeAnimal* animal : All<MergeAnimal>())
        if (animal != Tutorial().animalOne.Get() && animal != Tutorial().animalTwo.Get()) third = animal;
    ASSERT_NE(third, nullptr);
    Drag(*third, *Tutorial().animalOne);
    RunSeconds(0.5f);
    ASSERT_FALSE(Tutorial().animalOne) << "the first animal merged with another";
    EXPECT_FALSE(Shown(Tutorial().animalHoleImageOne));
    EXPECT_FALSE(Shown(Tutorial().animalHoleImageTwo));
    RunSeconds(1.25f);
    EXPECT_EQ(Step(), TutorialStep::LandBuild);
}

TEST_F(TutorialFlowTest, ALandPieceAlreadyPaidEndsItsStepAtOnce) {
    MarkBought(farm_tuning::kFirstOfferedTileIndex);  // a first launch cut short before the flag was set
    BuildFirstLaunch();
    RunFrames(1);
    PlayToTheMergeStep();
    MergeTheFirstTwo();
    RunSeconds(1.25f);
    ASSERT_EQ(Step(), TutorialStep::LandBuild);
    RunFrames(1);
    EXPECT_GT(EndOf(TutorialStep::LandBuild), 0);
    EXPECT_FALSE(Shown(Tutorial().unlockHoleImage));
    EXPECT_FALSE(Shown(Tutorial().handImage));
    RunSeconds(1.3f);
    EXPECT_GT(Step(), TutorialStep::LandBuild) << "on to the tree";
}

TEST_F(TutorialFlowTest, AFarmTooFullForABoxLeavesNoDarknessBehind) {
    // A first launch over a roster that fills the starting tile.
    store().SetInt(save_keys::SPAWNED_ANIMAL_COUNT, farm_tuning::kAnimalTileCapacity);
    for (int i = 0; i < farm_tuning::kAnimalTileCapacity; ++i) store().SetInt(save_keys::SpawnedAnimalIndexKey(i), i);
    BuildFirstLaunch();
    RunFrames(1);
    ASSERT_EQ(roster().currentAnimals, roster().animalCapacity);
    TapSpawnButton();
    RunSeconds(2 * farm_tuning::kAnimalCooldown);
    EXPECT_TRUE(All<AnimalBoxContainer>().empty());
    EXPECT_EQ(Step(), TutorialStep::SpawnButton) << "no box came, so no box step";
    EXPECT_FALSE(Shown(Tutorial().buttonBlackBG));
    EXPECT_FALSE(Shown(Tutorial().boxHoleImage));
}

}  // namespace
}  // namespace mf::test
