#pragma once
// The default farm on a first launch, with the moves a newcomer makes through the tutorial, all
// through the touch screen: taps, drags and held fingers where the holes are.
#include <algorithm>
#include <vector>

#include "farm/farm_fixture.h"
#include "farm/farm_tuning.h"
#include "input/input_manager.h"
#include "land/tile_manager.h"
#include "platform/ui_button.h"
#include "platform/ui_image.h"
#include "tutorial/tutorial_manager.h"

namespace mf::test {

class TutorialTest : public FarmTest {
protected:
    Farm& BuildFirstLaunch() { return Build(Launch::AsSaved); }
    TutorialManager& Tutorial() { return *farm().tutorial; }
    TutorialStep Step() { return Tutorial().CurrentStep(); }
    double EndOf(TutorialStep step) {
        return Tutorial().StepEndTimes()[static_cast<size_t>(step) - static_cast<size_t>(TutorialStep::SpawnButton)];
    }

    static bool Shown(const Handle<UiImage>& image) { return image && image->Object().ActiveInHierarchy(); }
    static Vector2 ScreenOf(const SceneObject& object) {
        const Vector3 p = object.Position();
        return {p.x, p.y};
    }
    static Vector2 ScreenOf(const Handle<UiImage>& image) { return ScreenOf(image->Object()); }
    // Every image the tutorial may show, for checking that nothing is left on the screen.
    std::vector<Handle<UiImage>> TutorialImages() {
        TutorialManager& t = Tutorial();
        return {t.buttonBlackBG,      t.handImage,       t.boxHoleImage,  t.animalHoleImageOne,
                t.animalHoleImageTwo, t.unlockHoleImage, t.treeHoleImage, t.shredderHoleImage};
    }
    bool NothingShown() {
        const auto images = TutorialImages();
        return std::none_of(images.begin(), images.end(), [](const Handle<UiImage>& i) { return Shown(i); });
    }

    void TapSpawnButton() { Tap(ScreenOf(farm().hud.spawnButton->Object())); }

    // Runs until a box has come down out of the pipe and rests on its tile.
    AnimalBoxContainer* WaitForLandedBox(float mostSeconds = 8) {
        for (int frame = 0; frame < static_cast<int>(mostSeconds * 60); ++frame) {
            for (AnimalBoxContainer* box : All<AnimalBoxContainer>())
                if (Vector3::Distance(box->Object().Position(), box->spawnPos) < 0.1f) return box;
            RunFrames(1);
        }
        return nullptr;
    }
    // The point a finger aims at on an object: a little above its feet, inside its touch box.
    Vector2 Aim(const SceneObject& object) const { return ScreenPointOf(object.Position() + Vector3{0, 0.12f, 0}); }
    void PopNextBox() {
        AnimalBoxContainer* box = WaitForLandedBox();
        ASSERT_NE(box, nullptr) << "a box came";
        Tap(Aim(box->Object()));
        RunSeconds(0.8f);  // the animal grows in
    }

    // Drags one animal onto another as a finger does, following the partner while it walks.
    void Drag(const MergeAnimal& from, const MergeAnimal& onto) {
        const Handle<MergeAnimal> partner(const_cast<MergeAnimal*>(&onto));
        const Vector2 start = Aim(from.Object());
        FingerDown(start);
        RunFrames(2);
        for (int step = 1; step <= 12; ++step) {
            const Vector2 target = partner ? Aim(partner->Object()) : start;
            FingerMove(Vector2::Lerp(start, target, step / 12.0f));
            RunFrames(1);
        }
        FingerUp();
        RunFrames(1);
    }

    // Through the first three steps to the merge step: the button, two boxes.
    void PlayToTheMergeStep() {
        TapSpawnButton();
        PopNextBox();
        PopNextBox();
        ASSERT_EQ(Step(), TutorialStep::Merge);
    }
    // Past the land step: the piece is bought before the launch, so its step ends at once.
    void PlayToTheTreeStep() {
        PlayToTheMergeStep();
        MergeTheFirstTwo();
        for (int frame = 0; frame < 240 && Step() != TutorialStep::TreePluck; ++frame) RunFrames(1);
        ASSERT_EQ(Step(), TutorialStep::TreePluck);
        RunFrames(1);
    }

    void MergeTheFirstTwo() {
        Drag(*Tutorial().animalOne, *Tutorial().animalTwo);
        RunSeconds(0.5f);
    }
};

}  // namespace mf::test
