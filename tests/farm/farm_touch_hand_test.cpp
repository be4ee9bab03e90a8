// The hand that shows the finger on the farm: it takes the system pointer's place and stands where
// the finger is, in the screen's own pixels, whatever the HUD's scale.
#include "farm_fixture.h"
#include "platform/ui_rect.h"
#include "presentation/hand_display.h"

namespace mf::test {
namespace {

using FarmTouchHandTest = FarmTest;

TEST_F(FarmTouchHandTest, HidesThePointerAndStandsWhereTheFingerIs) {
    Build();
    RunFrames(1);
    EXPECT_FALSE(scene().Screen().showsPointer);
    for (const Vector2 finger : {Vector2{123, 456}, Vector2{500, 40}}) {
        FingerDown(finger);
        RunFrames(1);
        const Vector3 hand = farm().touchHand->hand->ScreenPosition();
        EXPECT_NEAR(hand.x, finger.x, 0.01f);
        EXPECT_NEAR(hand.y, finger.y, 0.01f);
        FingerUp();
        RunFrames(1);
    }
}

}  // namespace
}  // namespace mf::test
