/*
 * These tests drive a TouchInput by hand: Press, MoveTo and Release queue touches, and
 * Scene::Frame runs the touch stage that applies them and raises the finger events. A fixture
 * records those events as they come, and the tests compare the record, or the finger state left
 * behind, with the expected result. Nothing is visible before a frame has run, so the tests
 * alternate queueing with Frame. A derived fixture adds a canvas and a UiSystem to check when a
 * finger counts as being over the UI.
 */
#include "platform/touch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/camera.h"
#include "platform/scene.h"
#include "platform/ui_canvas.h"
#include "platform/ui_image.h"
#include "platform/ui_system.h"

namespace mf {
namespace {

constexpr float kDt = 0.02f;

// What a finger event carried, copied at the moment it was raised.
struct Seen {
    // One of "down", "update" or "up", as passed by the three handlers.
    std::string kind;
    int index;
    Vector2 position, pixelDelta, scaledDelta;
    float age;
    bool tap;
    size_t listed;  // fingers in the touching list at that moment
};

// Registers itself on the three finger events before any touch is queued, so the record starts
// with the first frame. The scene is declared before the TouchInput because the latter is
// constructed from it.
class TouchTest : public ::testing::Test {
protected:
    TouchTest() {
        scene.Screen() = {540, 960, 160};
        touch.OnFingerDown.Add(this, &TouchTest::Down);
        touch.OnFingerUpdate.Add(this, &TouchTest::Update);
        touch.OnFingerUp.Add(this, &TouchTest::Up);
    }
    void Down(Finger& f) { Note("down", f); }
    void Update(Finger& f) { Note("update", f); }
    void Up(Finger& f) { Note("up", f); }
    void Note(const char* kind, const Finger& f) {
        // The finger changes from frame to frame, so its values are copied here. FingerCount is
        // read inside the handler to show what a listener would see at that moment.
        seen.push_back({kind, f.index, f.position, f.PixelDelta(), f.scaledDelta, f.age, f.tap, touch.FingerCount()});
    }
    // Joins kind and finger index, so a down of finger 0 reads "down0", and a whole run compares
    // as one list.
    std::vector<std::string> Kinds() const {
        std::vector<std::string> out;
        for (const Seen& s : seen) out.push_back(s.kind + std::to_string(s.index));
        return out;
    }
    void Frame() { scene.Frame(kDt); }

    Scene scene;
    TouchInput touch{scene};
    std::vector<Seen> seen;
};

TEST_F(TouchTest, ScriptedDragArrivesInTheNextTouchStageWithItsDeltas) {
    touch.Press(0, {100, 200});
    EXPECT_TRUE(seen.empty()) << "queued, not applied at once";
    Frame();
    touch.MoveTo(0, {105, 210});
    touch.MoveTo(0, {110, 230});  // two moves in one frame make one step
    Frame();
    touch.Release(0, {120, 230});
    Frame();
    Frame();

    // The first frame gives down and update, the second an update, the third an update followed by
    // up. The fourth adds nothing.
    ASSERT_EQ(Kinds(), (std::vector<std::string>{"down0", "update0", "update0", "update0", "up0"}));
    // The screen is 960 high: one pixel is two scaled units.
    EXPECT_EQ(seen[1].pixelDelta, Vector2(0, 0));
    EXPECT_EQ(seen[2].pixelDelta, Vector2(10, 30));
    EXPECT_EQ(seen[2].scaledDelta, Vector2(20, 60));
    EXPECT_EQ(seen[3].position, Vector2(120, 230)) << "the lifting finger's last movement is not lost";
    EXPECT_EQ(seen[3].scaledDelta, Vector2(20, 0));
    EXPECT_EQ(seen[4].position, Vector2(120, 230));
    EXPECT_FLOAT_EQ(seen[0].age, 0);
    // Age starts at 0 in the frame of the press and grows by one step per frame, so the second
    // frame reads 0.02 and the third, where the finger lifts, 0.04.
    EXPECT_FLOAT_EQ(seen[2].age, kDt);
    EXPECT_FLOAT_EQ(seen[4].age, 2 * kDt);
    EXPECT_EQ(seen[4].listed, 1u) << "a lifting finger is still listed during its finger-up";
    EXPECT_EQ(touch.FingerCount(), 0u);
    EXPECT_EQ(touch.FindFinger(0), nullptr);
}

TEST_F(TouchTest, TheSameShareOfTheScreenGivesTheSameScaledDeltaOnEveryScreen) {
    struct Case {
        float height;
        float expectedUnitsPerPixel;
    };
    // The factor is 1920 divided by the height, so 480 gives 4 and 3840 gives 0.5. A height of
    // zero or below falls back to 1.
    const Case cases[] = {{480, 4}, {960, 2}, {1920, 1}, {3840, 0.5f}, {0, 1}, {-5, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        scene.Screen() = {c.height * 0.5625f, c.height, 160};
        EXPECT_FLOAT_EQ(ScaledUnitsPerPixel(scene.Screen()), c.expectedUnitsPerPixel);
        // Without a real height there is no tenth of the screen to drag, so these cases check the
        // factor alone.
        if (c.height <= 0) continue;
        // A tenth of the screen's height upwards.
        seen.clear();
        touch.Press(3, {10, 10});
        Frame();
        touch.MoveTo(3, {10, 10 + c.height / 10});
        Frame();
        touch.Release(3);
        Frame();
        ASSERT_GE(seen.size(), 3u);
        // Entry 2 is the update of the second frame, after the first frame's down and update. At
        // height 480 the drag is 48 pixels, times 4 is 192 units, and the taller screens give the
        // same 192.
        EXPECT_NEAR(seen[2].scaledDelta.y, kReferenceScreenHeight / 10, 1e-3);
    }
}

TEST_F(TouchTest, QuickTapsBetweenTwoFramesAreNeitherLostNorMerged) {
    // Down and up before one stage: a whole tap in that stage. Down again before the stage: it
    // waits for the next stage instead of being swallowed.
    touch.Press(0, {50, 50});
    touch.Release(0);
    touch.Press(0, {60, 60});
    touch.Release(0);
    Frame();
    EXPECT_EQ(Kinds(), (std::vector<std::string>{"down0", "update0", "up0"}));
    EXPECT_TRUE(seen[2].tap);
    EXPECT_EQ(seen[0].position, Vector2(50, 50));
    seen.clear();
    Frame();
    EXPECT_EQ(Kinds(), (std::vector<std::string>{"down0", "update0", "up0"}));
    EXPECT_EQ(seen[0].position, Vector2(60, 60));
}

TEST_F(TouchTest, TapNeedsAShortCloseLift) {
    struct Case {
        int holdFrames;
        float moveScaled;
        bool tap;
    };
    // 0.25 s is 12.5 frames of 0.02 s; 25 scaled units are 12.5 pixels here.
    const Case cases[] = {{1, 0, true}, {12, 24, true}, {13, 0, false}, {1, 26, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.holdFrames << " frames, " << c.moveScaled);
        seen.clear();
        touch.Press(0, {100, 100});
        // The first of these frames applies the press at age 0, so the lift comes at holdFrames *
        // 0.02 s: 12 frames give 0.24 s, 13 give 0.26 s.
        for (int i = 0; i < c.holdFrames; ++i) Frame();
        // Halving turns scaled units into pixels on this 960 high screen: 24 units are 12 pixels
        // and still a tap, 26 are 13 pixels and too far.
        touch.Release(0, {100 + c.moveScaled / 2, 100});
        Frame();
        ASSERT_EQ(seen.back().kind, "up");
        EXPECT_EQ(seen.back().tap, c.tap);
    }
}

TEST_F(TouchTest, TwoFingersAreListedInTouchOrderAndPinch) {
    touch.Press(4, {100, 100});
    Frame();
    touch.Press(1, {300, 100});
    Frame();
    ASSERT_EQ(touch.FingerCount(), 2u);
    EXPECT_EQ(touch.Fingers()[0]->index, 4);
    EXPECT_EQ(touch.Fingers()[1]->index, 1);
    EXPECT_EQ(seen.back().listed, 2u);

    touch.MoveTo(4, {50, 100});
    touch.MoveTo(1, {350, 100});
    Frame();
    const std::optional<Pinch> pinch = touch.CurrentPinch();
    ASSERT_TRUE(pinch.has_value());
    // The fingers were at x 100 and 300 and are now at 50 and 350, so the distance goes from 200
    // to 300 and the scale is 300 / 200. The centre stays at x 200.
    EXPECT_FLOAT_EQ(pinch->lastDistance, 200);
    EXPECT_FLOAT_EQ(pinch->distance, 300);
    EXPECT_FLOAT_EQ(pinch->scale, 1.5f);
    EXPECT_EQ(pinch->centre, Vector2(200, 100));

    touch.Release(4);
    Frame();
    EXPECT_FALSE(touch.CurrentPinch().has_value());
    ASSERT_EQ(touch.FingerCount(), 1u);
    EXPECT_EQ(touch.Fingers()[0]->index, 1);
}

TEST(Pinch, FingersOnTopOfEachOtherDoNotDivideByZero) {
    Finger a, b;
    // Both last positions coincide, so the previous distance is 0 and the ratio has no divisor;
    // the scale then stays at 1 while the present distance is still measured.
    a.position = a.lastPosition = b.lastPosition = {10, 10};
    b.position = {20, 10};
    EXPECT_FLOAT_EQ(MeasurePinch(a, b).scale, 1);
    EXPECT_FLOAT_EQ(MeasurePinch(a, b).distance, 10);
}

TEST_F(TouchTest, StrayAndSurplusTouchesAreIgnored) {
    touch.MoveTo(7, {1, 1});
    touch.Release(7);
    Frame();
    EXPECT_TRUE(seen.empty());

    // One press more than there are slots: the finger with index kMaxFingers comes last and is the
    // one dropped.
    for (int i = 0; i < TouchInput::kMaxFingers + 1; ++i) touch.Press(i, {float(i), 0});
    Frame();
    EXPECT_EQ(touch.FingerCount(), size_t(TouchInput::kMaxFingers));
    EXPECT_EQ(touch.FindFinger(TouchInput::kMaxFingers), nullptr);

    // A second press of a finger that is down only moves it.
    seen.clear();
    touch.Press(0, {40, 40});
    Frame();
    EXPECT_EQ(touch.FindFinger(0)->position, Vector2(40, 40));
    EXPECT_EQ(std::count_if(seen.begin(), seen.end(), [](const Seen& s) { return s.kind == "down"; }), 0);

    touch.ReleaseAll();
    Frame();
    EXPECT_EQ(touch.FingerCount(), 0u);
    // Once a slot is free again, a new finger is taken.
    touch.Press(TouchInput::kMaxFingers, {5, 5});
    Frame();
    EXPECT_NE(touch.FindFinger(TouchInput::kMaxFingers), nullptr);
}

TEST_F(TouchTest, ReleaseAllAlsoLiftsPressesStillQueued) {
    touch.Press(2, {5, 5});
    // The press has not been applied yet, but its finger is still lifted, and the next stage plays
    // the whole touch.
    touch.ReleaseAll();
    Frame();
    EXPECT_EQ(Kinds(), (std::vector<std::string>{"down2", "update2", "up2"}));
    EXPECT_EQ(touch.FingerCount(), 0u);
}

TEST_F(TouchTest, TouchesQueuedByAHandlerWaitForTheNextStage) {
    // This handler runs in the middle of the stage. Its release must not join the batch being
    // worked through, so the first frame ends without an up.
    touch.OnFingerDown.Add(this, [this](Finger& f) { touch.Release(f.index); });
    touch.Press(0, {10, 10});
    Frame();
    EXPECT_EQ(Kinds(), (std::vector<std::string>{"down0", "update0"}));
    Frame();
    EXPECT_EQ(Kinds(), (std::vector<std::string>{"down0", "update0", "update0", "up0"}));
}

TEST_F(TouchTest, CameraRayGoesThroughTheFingerAndIsEmptyWithoutACamera) {
    touch.Press(0, {400, 700});
    Frame();
    EXPECT_FALSE(touch.FindFinger(0)->CameraRay().has_value());

    SceneObject& eye = scene.CreateObject("eye");
    eye.SetPosition({0, 10, -10});
    eye.LookAt({0, 0, 0});
    const Camera& camera = eye.AddComponent<Camera>();
    // The ray is worked out when asked for, so a camera added after the press counts without
    // another frame. Projecting a point 20 units along it must lead back to the finger's pixel.
    const std::optional<Ray> ray = touch.FindFinger(0)->CameraRay();
    ASSERT_TRUE(ray.has_value());
    const Vector3 onScreen = camera.WorldToScreenPoint(ray->GetPoint(20));
    EXPECT_NEAR(onScreen.x, 400, 0.05);
    EXPECT_NEAR(onScreen.y, 700, 0.05);
}

// A canvas with a 200 x 200 button-like image that takes touches at the bottom-left corner, and a
// decoration of the same size next to it that does not.
class TouchOverUiTest : public TouchTest {
protected:
    TouchOverUiTest() {
        SceneObject& root = scene.CreateObject("hud");
        // The reference size equals the screen, so one canvas unit is one pixel.
        root.AddComponent<UiCanvas>(Vector2{540, 960});
        Place(root, "target", {0, 0}, true);
        Place(root, "decoration", {200, 0}, false);
    }
    void Place(SceneObject& root, const char* name, Vector2 at, bool takesTouches) {
        SceneObject& o = scene.CreateObject(name, &root);
        // With anchors and pivot all at zero, the given position is the bottom-left corner in
        // pixels.
        o.AddComponent<UiRect>().Place({0, 0}, {0, 0}, {0, 0}, at, {200, 200});
        o.AddComponent<UiImage>().raycastTarget = takesTouches;
    }
    UiSystem ui{scene};
};

TEST_F(TouchOverUiTest, OverUiFollowsElementsThatTakeTouches) {
    struct Case {
        Vector2 at;
        bool over;
    };
    const Case cases[] = {{{100, 100}, true}, {{300, 100}, false}, {{100, 300}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y);
        touch.Press(0, c.at);
        Frame();
        const Finger* f = touch.FindFinger(0);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->startedOverUi, c.over);
        EXPECT_EQ(f->IsOverUi(), c.over);
        touch.Release(0);
        Frame();
    }
}

TEST_F(TouchOverUiTest, StartedOverUiStaysWhileOverUiFollowsTheFinger) {
    touch.Press(0, {100, 100});
    Frame();
    touch.MoveTo(0, {300, 100});
    Frame();
    // The pointer is read again after a later frame, so the test relies on a held finger staying
    // the same object.
    const Finger* f = touch.FindFinger(0);
    EXPECT_TRUE(f->startedOverUi);
    EXPECT_FALSE(f->IsOverUi());
    touch.MoveTo(0, {150, 150});
    Frame();
    EXPECT_TRUE(f->IsOverUi());
}

}  // namespace
}  // namespace mf
