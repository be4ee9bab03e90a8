// The farm's camera as a player handles it: drags never lose the farm, bought land can be reached,
// and the wheel zooms by a visible step both ways from the start.
#include <algorithm>
#include <cmath>

#include "farm/farm_tuning.h"
#include "farm/land_camera_bounds.h"
#include "farm_fixture.h"
#include "input/input_manager.h"
#include "platform/physics_world.h"

namespace mf::test {
namespace {

class FarmCameraTest : public FarmTest {
protected:
    // A touch-down point that grabs nothing (so the drag pans), nearest the middle of the screen.
    Vector2 PanStart() {
        const Vector2 middle{scene().Screen().width * 0.5f, scene().Screen().height * 0.5f};
        for (float x = 0.2f; x < 1; x += 0.1f)
            for (float y = 0.3f; y < 0.8f; y += 0.1f) {
                const Vector2 point{scene().Screen().width * x, scene().Screen().height * y};
                const Ray ray = farm().cameraRig.camera->ScreenPointToRay(Vector3(point));
                RaycastHit hit;
                if (!world().Physics().Raycast(ray, hit, 225, farm().input->interactableMask)) return point;
            }
        return middle;
    }

    // A long push of the view: twenty flicks of the thumb in `direction`, each across a third of
    // the screen's height in five frames, five screen heights in all.
    void Drag(Vector2 direction) {
        const Vector2 step = direction.Normalized() * (scene().Screen().height * 0.066f);
        for (int flick = 0; flick < 20; ++flick) {
            const Vector2 from = PanStart();
            FingerDown(from);
            RunFrames(1);
            ASSERT_EQ(farm().input->CurrentInteractable(), nullptr) << "a flick pans, it grabs nothing";
            for (int i = 1; i <= 5; ++i) {
                FingerMove(from + step * static_cast<float>(i));
                RunFrames(1);
            }
            FingerUp();
            RunFrames(1);
        }
        RunSeconds(1.5f);  // the glide settles
    }

    // The ground point in the middle of the view.
    Vector3 GroundAtTheMiddle() {
        const Vector2 middle{scene().Screen().width * 0.5f, scene().Screen().height * 0.5f};
        const Ray ray = farm().cameraRig.camera->ScreenPointToRay(Vector3(middle));
        return ray.origin + ray.direction * (-ray.origin.y / ray.direction.y);
    }

    int UnlockedTilesOnScreen() {
        int seen = 0;
        for (const Tile* tile : farm().land.tiles) {
            const Vector2 p = ScreenPointOf(tile->Object().Position());
            if (tile->isUnlocked && p.x >= 0 && p.y >= 0 && p.x <= scene().Screen().width &&
                p.y <= scene().Screen().height)
                ++seen;
        }
        return seen;
    }
};

constexpr Vector2 kDirections[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {-1, 1}, {1, -1}, {-1, -1}};

TEST_F(FarmCameraTest, NoDragInAnyDirectionTakesTheUnlockedLandOffTheScreen) {
    Build();
    RunSeconds(0.5f);
    for (const Vector2 direction : kDirections) {
        SCOPED_TRACE(testing::Message() << "drag towards " << direction.x << ", " << direction.y);
        for (int repeat = 0; repeat < 3; ++repeat) Drag(direction);
        const Vector3 ground = GroundAtTheMiddle();
        const LandCameraBounds::Area land = farm().input->Object().GetComponent<LandCameraBounds>()->UnlockedArea();
        EXPECT_LE(std::fabs(ground.x - land.centre.x), land.size.x * 0.5f + 0.05f) << "view over the land's width";
        EXPECT_LE(std::fabs(ground.z - land.centre.z), land.size.z * 0.5f + 0.05f) << "view over the land's depth";
        EXPECT_GE(UnlockedTilesOnScreen(), 1);
    }
}

TEST_F(FarmCameraTest, BoughtLandWidensHowFarTheViewGoes) {
    Build();
    RunSeconds(0.5f);
    for (int repeat = 0; repeat < 3; ++repeat) Drag({-1, 0});  // the view goes right
    const float rightmostBefore = GroundAtTheMiddle().x;
    EXPECT_NEAR(rightmostBefore, 1, 0.05f) << "the right edge of the starting tiles";

    MarkBought(2);  // the piece right of the starting animal tile
    Rebuild();
    RunSeconds(0.5f);
    for (int repeat = 0; repeat < 3; ++repeat) Drag({-1, 0});
    EXPECT_NEAR(GroundAtTheMiddle().x, 3, 0.05f) << "the right edge of the bought tile";
}

TEST_F(FarmCameraTest, TheWheelZoomsBothWaysFromTheStartByItsStep) {
    Build();
    RunSeconds(1);
    const float start = farm().cameraRig.camera->fieldOfView;
    EXPECT_NEAR(start, farm_tuning::kStartFieldOfView, 1e-3);
    for (const float notches : {1.0f, -1.0f}) {
        SCOPED_TRACE(testing::Message() << notches << " notch");
        touch().Wheel(notches);
        RunSeconds(1);
        EXPECT_NEAR(farm().cameraRig.camera->fieldOfView, start - notches * farm_tuning::kWheelZoomStep, 1e-2);
        touch().Wheel(-notches);
        RunSeconds(1);
        EXPECT_NEAR(farm().cameraRig.camera->fieldOfView, start, 1e-2);
    }
}

}  // namespace
}  // namespace mf::test
