// OS events pushed into SDL's queue come out as the scene's fingers, keys and screen size.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backend/backend.h"
#include "backend/input_mapper.h"
#include "backend_test_window.h"
#include "platform/scene.h"
#include "platform/touch.h"

namespace mf {
namespace {

// Positions made from touch fractions pass through float arithmetic, where 1 - 0.9 is not exactly
// 0.1, so each axis may be a thousandth of a pixel off.
void ExpectNear(Vector2 actual, Vector2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

// A copy of what a finger callback reported at that moment, so an earlier position can still be
// checked after the finger has moved on or lifted.
struct FingerEvent {
    char kind;  // 'd'own, 'u'pdate, 'l'ift
    int index;
    Vector2 position;
};

// Tests push SDL events, Step() drains them through the backend into scene_, and the TouchInput
// built on that scene raises callbacks that append to events_ in the order they come.
class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        backend_ = test::OpenTestWindow(180, 320);
        // Skipping returns from SetUp with touch_ still null. gtest then leaves out the test body
        // but still runs TearDown, whose resets do nothing on empty pointers.
        if (!backend_) GTEST_SKIP() << "no display and no offscreen GL here";
        touch_ = std::make_unique<TouchInput>(scene_);
        touch_->OnFingerDown.Add(this, [this](Finger& f) { events_.push_back({'d', f.index, f.position}); });
        touch_->OnFingerUpdate.Add(this, [this](Finger& f) { events_.push_back({'u', f.index, f.position}); });
        touch_->OnFingerUp.Add(this, [this](Finger& f) { events_.push_back({'l', f.index, f.position}); });
        Step();  // the window's own first events (shown, exposed, focus) are out of the way
        events_.clear();
    }
    void TearDown() override {
        // Left to member destruction, events_ would go before touch_, whose callbacks write to it,
        // and backend_ would outlive the scene. Resetting here takes both down while the rest
        // still stands.
        touch_.reset();
        backend_.reset();
    }

    // One frame as the program runs it.
    void Step() {
        // Pumping comes first so that the frame run next already sees the events pushed before
        // this call.
        backend_->PumpEvents(scene_);
        scene_.Frame(1.0f / 60);
    }
    static void Push(SDL_Event event) { SDL_PushEvent(&event); }
    // x and y are window points with y down. The zeroed `which` marks an ordinary mouse, not
    // SDL_TOUCH_MOUSEID, the id SDL gives to mouse events it makes from touches.
    static void PushMouseButton(Uint32 type, Uint8 button, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = button;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        Push(e);
    }
    static void PushMouseMotion(int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        // Each motion claims the left button is held, even in the hover test where only the right
        // one went down, so a finger has to come from the button events and not from this mask.
        e.motion.state = SDL_BUTTON_LMASK;
        Push(e);
    }
    // Unlike the mouse helpers, x and y are fractions of the window from 0 to 1, with y still
    // counted from the top.
    static void PushTouch(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        Push(e);
    }
    static void PushWheel(float notches) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        // The whole-number field drops fractions: 0.25 becomes 0 here and survives only in
        // preciseY.
        e.wheel.y = static_cast<Sint32>(notches);
        e.wheel.preciseY = notches;
        e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
        Push(e);
    }
    static void PushKey(SDL_Keycode key, bool repeat = false) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        e.key.repeat = repeat ? 1 : 0;
        Push(e);
    }
    // Each event leaves a trailing space, as in "d0 u0 l0 ", so expected strings must end with one
    // too.
    std::string Kinds() const {
        std::string kinds;
        for (const FingerEvent& e : events_) {
            kinds += e.kind;
            kinds += std::to_string(e.index);
            kinds += ' ';
        }
        return kinds;
    }
    // Window points to framebuffer pixels, y up.
    Vector2 Pixels(float x, float y) const {
        // Scaling by drawable over window size keeps this right where a point covers several
        // pixels. With both at 180 x 320, the point (30, 40) becomes (30, 280).
        const Vector2 drawable = backend_->DrawableSize();
        int w = 1, h = 1;
        SDL_GetWindowSize(SDL_GL_GetCurrentWindow(), &w, &h);
        return {x * drawable.x / static_cast<float>(w), drawable.y - y * drawable.y / static_cast<float>(h)};
    }

    std::unique_ptr<Backend> backend_;
    Scene scene_;
    std::unique_ptr<TouchInput> touch_;
    std::vector<FingerEvent> events_;
};

TEST_F(InputTest, LeftMouseButtonIsFingerZeroWithItsRowsFlipped) {
    PushMouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 30, 40);
    Step();
    PushMouseMotion(60, 100);
    Step();
    PushMouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 90, 120);
    Step();
    // Three steps give five events: the finger is updated in the frames of its press and release
    // as well, so the steps read "d0 u0", "u0" and "u0 l0", and index 2 is the move.
    EXPECT_EQ(Kinds(), "d0 u0 u0 u0 l0 ");
    ASSERT_EQ(events_.size(), 5u);
    EXPECT_EQ(events_[0].position, Pixels(30, 40));
    EXPECT_EQ(events_[2].position, Pixels(60, 100));
    EXPECT_EQ(events_[4].position, Pixels(90, 120));
    EXPECT_GT(events_[0].position.y, events_[2].position.y) << "moving down the window lowers y";
}

TEST_F(InputTest, OtherButtonsAndMovesWithoutAPressAreNotFingers) {
    std::vector<Vector2> hovers;
    touch_->OnHover.Add(this, [&hovers](Vector2 at) { hovers.push_back(at); });
    PushMouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 30, 40);
    PushMouseMotion(60, 100);
    PushMouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 30, 40);
    // No left press came before this release, so there is no finger for it to lift.
    PushMouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 30, 40);
    Step();
    EXPECT_TRUE(events_.empty()) << Kinds();
    EXPECT_EQ(hovers, std::vector<Vector2>{Pixels(60, 100)}) << "a free move shows where a click would land";
}

TEST_F(InputTest, TouchContactsTakeTheLowestFreeIndex) {
    PushTouch(SDL_FINGERDOWN, 501, 0.25f, 0.25f);
    PushTouch(SDL_FINGERDOWN, 502, 0.75f, 0.75f);
    Step();
    EXPECT_EQ(touch_->FingerCount(), 2u);
    // Index 0 becomes free while 502 keeps index 1. Numbering the next contact by the count of
    // fingers would give 1 and clash with it.
    PushTouch(SDL_FINGERUP, 501, 0.25f, 0.25f);
    Step();
    events_.clear();
    PushTouch(SDL_FINGERDOWN, 503, 0.5f, 0.5f);  // the first contact's index is free again
    PushTouch(SDL_FINGERMOTION, 502, 0.5f, 0.9f);
    Step();
    ASSERT_NE(touch_->FindFinger(0), nullptr);
    ASSERT_NE(touch_->FindFinger(1), nullptr);
    const Vector2 drawable = backend_->DrawableSize();
    ExpectNear(touch_->FindFinger(0)->position, {0.5f * drawable.x, 0.5f * drawable.y});
    // 0.9 from the top is 0.1 from the bottom: 32 pixels up in a picture 320 high.
    ExpectNear(touch_->FindFinger(1)->position, {0.5f * drawable.x, 0.1f * drawable.y});
    PushTouch(SDL_FINGERUP, 999, 0.5f, 0.5f);  // a contact never seen is ignored
    Step();
    EXPECT_EQ(touch_->FingerCount(), 2u);
}

TEST_F(InputTest, WheelArrivesAsZoomNotchesSummedPerFrameAndLeavesTheFingersAlone) {
    std::vector<float> wheel;
    touch_->OnWheel.Add(this, [&wheel](float notches) { wheel.push_back(notches); });
    PushWheel(1);
    PushWheel(0.25f);  // a trackpad sends fractions of a notch
    Step();
    PushWheel(-2);
    Step();
    Step();  // a still wheel raises nothing
    // Built by hand because PushWheel sends the normal direction. A flipped wheel has its sign
    // turned, so +1 arrives as -1.
    SDL_Event flipped{};
    flipped.type = SDL_MOUSEWHEEL;
    flipped.wheel.preciseY = 1;
    flipped.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    Push(flipped);
    Step();
    // Four steps give three entries: 1 + 0.25 summed in one frame, then -2, nothing for the still
    // frame, and -1.
    EXPECT_EQ(wheel, (std::vector<float>{1.25f, -2, -1}));
    EXPECT_EQ(touch_->FingerCount(), 0u);
    EXPECT_TRUE(events_.empty());
}

TEST_F(InputTest, KeyAReachesTheSceneOncePerPress) {
    bool seen = false;
    PushKey(SDLK_a);
    // Step() would run the frame as well, and that ends the press, so the key is read between
    // pumping and Frame().
    backend_->PumpEvents(scene_);
    seen = scene_.Keys().GetKeyDown(Key::A);
    scene_.Frame(1.0f / 60);
    EXPECT_TRUE(seen);
    EXPECT_FALSE(scene_.Keys().GetKeyDown(Key::A)) << "only in the frame it went down";
    PushKey(SDLK_a, /*repeat=*/true);
    backend_->PumpEvents(scene_);
    EXPECT_FALSE(scene_.Keys().GetKeyDown(Key::A)) << "a held key's repeats are not presses";
}

TEST_F(InputTest, FocusLossLiftsEveryFinger) {
    PushMouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 30, 40);
    // One finger from the mouse and one from a touch, so the focus loss has to clear both kinds.
    PushTouch(SDL_FINGERDOWN, 7, 0.5f, 0.5f);
    Step();
    ASSERT_EQ(touch_->FingerCount(), 2u);
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Push(e);
    Step();
    EXPECT_EQ(touch_->FingerCount(), 0u);
    // The mouse button's later release is not a second lift.
    events_.clear();
    PushMouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 30, 40);
    Step();
    EXPECT_TRUE(events_.empty()) << Kinds();
}

TEST_F(InputTest, ResizingUpdatesTheScreenTheCameraAndHudUse) {
    const Vector2 before = backend_->DrawableSize();
    SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), 240, 400);
    // A window manager may apply the new size late, so this polls for up to 40 rounds of 5 ms and
    // stops once the size differs.
    for (int i = 0; i < 40 && backend_->DrawableSize() == before; ++i) {
        SDL_Delay(5);
        Step();
    }
    // The drawable may have changed after the last pump, so one more step brings the scene's
    // screen up to date with it.
    Step();
    const Vector2 drawable = backend_->DrawableSize();
    EXPECT_EQ(scene_.Screen().width, drawable.x);
    EXPECT_EQ(scene_.Screen().height, drawable.y);
    // The ratio holds at any pixel density. A window that never resized would fail: 180 / 320 is
    // 0.5625, not within 0.01 of 0.6.
    EXPECT_NEAR(drawable.x / drawable.y, 240.0f / 400.0f, 0.01f);
}

}  // namespace
}  // namespace mf
