#include "presentation/hand_display.h"

#include <gtest/gtest.h>

#include "platform/camera.h"
#include "platform/ui_canvas.h"
#include "platform/ui_image.h"
#include "platform/ui_rect.h"
#include "support/game_fixture.h"

namespace mf::test {
namespace {

// At 60 frames per second and a speed of 2.5 a change advances 1/24 of the way per frame.
constexpr float kStepPerFrame = 2.5f / 60;

class HandDisplayTest : public GameFixture {
protected:
    HandDisplayTest() {
        SceneObject& eye = scene().CreateObject("camera");
        eye.AddComponent<Camera>();
        SceneObject& hud = scene().CreateObject("hud");
        hud.AddComponent<UiCanvas>(Vector2{scene().Screen().width, scene().Screen().height});
        SceneObject& handObject = scene().CreateObject("hand", &hud);
        hand = &handObject.AddComponent<UiRect>();
        hand->Place({0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {120, 120});
        UiImage& image = handObject.AddComponent<UiImage>();
        image.raycastTarget = false;

        SceneObject& displayObject = scene().CreateObject("hand display", nullptr, false);
        display = &displayObject.AddComponent<HandDisplay>();
        display->hand = hand;
        display->handImg = &image;
        displayObject.SetActive(true);
        RunFrames(1);
    }
    Vector3 Scale() const { return hand->Object().LocalScale(); }
    // The scale a change from `from` to `to` shows after `frames` of its frames.
    static Vector3 Between(Vector3 from, Vector3 to, int frames) {
        const float t = std::min(frames * kStepPerFrame, 1.0f);
        return from + (to - from) * t;
    }
    static void ExpectNear(Vector3 actual, Vector3 expected) {
        EXPECT_NEAR(Vector3::Distance(actual, expected), 0, 1e-4)
            << "(" << actual.x << ", " << actual.y << ", " << actual.z << ")";
    }

    UiRect* hand = nullptr;
    HandDisplay* display = nullptr;
};

TEST_F(HandDisplayTest, StartsMirroredAtTheNoTouchScale) { EXPECT_EQ(Scale(), Vector3(-4, 4, 4)); }

TEST_F(HandDisplayTest, ShrinksLinearlyWhileAFingerIsDownAndEndsExactlyOnTheTouchScale) {
    FingerDown({100, 100});
    for (int frame = 1; frame <= 12; ++frame) {
        RunFrames(1);
        ExpectNear(Scale(), Between(display->noTouchScale, display->touchScale, frame));
    }
    RunSeconds(0.4f);
    EXPECT_EQ(Scale(), display->touchScale);
    EXPECT_FALSE(display->scaleRoutine.IsRunning());

    FingerUp();
    RunFrames(1);
    ExpectNear(Scale(), Between(display->touchScale, display->noTouchScale, 1));
    RunSeconds(0.5f);
    EXPECT_EQ(Scale(), display->noTouchScale);
}

TEST_F(HandDisplayTest, ALiftBeforeTheShrinkEndsRestartsFromTheTouchScale) {
    FingerDown({100, 100});
    RunFrames(6);
    ExpectNear(Scale(), Between(display->noTouchScale, display->touchScale, 6));
    FingerUp();
    RunFrames(1);
    ExpectNear(Scale(), Between(display->touchScale, display->noTouchScale, 1));
}

TEST_F(HandDisplayTest, FollowsTheFingerInScreenPixels) {
    FingerDown({123, 456});
    RunFrames(1);
    EXPECT_EQ(hand->AnchoredPosition(), Vector2(123, 456));
    FingerMove({300, 80});
    RunFrames(1);
    EXPECT_EQ(hand->AnchoredPosition(), Vector2(300, 80));
    FingerUp();
    RunFrames(1);
    FingerMove({10, 10});  // no finger down: nothing moves it
    RunFrames(1);
    EXPECT_EQ(hand->AnchoredPosition(), Vector2(300, 80));
}

// The system pointer is hidden for the hand, so between clicks the hand shows where one would land;
// while a finger is down the finger alone moves it.
TEST_F(HandDisplayTest, FollowsADesktopPointerBetweenClicks) {
    touch().Hover({200, 300});
    touch().Hover({210, 320});  // only the latest position of a frame counts
    RunFrames(1);
    EXPECT_EQ(hand->AnchoredPosition(), Vector2(210, 320));
    FingerDown({50, 60});
    RunFrames(1);
    touch().Hover({400, 400});
    RunFrames(1);
    EXPECT_EQ(hand->AnchoredPosition(), Vector2(50, 60));
}

}  // namespace
}  // namespace mf::test
