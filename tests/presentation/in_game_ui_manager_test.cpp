// The HUD's every-frame spawn button, the shop's rows and icon, the new-animal showcase and the
// small animations of HUD elements, on a small farm with the real roster and spawn timer.
#include <gtest/gtest.h>

#include "animals/shop_ui_item.h"
#include "platform/ui_image.h"
#include "platform/ui_rect.h"
#include "support/expect_near.h"
#include "support/land_test_farm.h"

namespace mf::test {
namespace {

// Drives the HUD through its own calls and through real spawns, then reads the texts, fills,
// scales and active flags it leaves on the farm's objects. The countdown text is checked alone,
// without a farm. In the other tests Build comes first and a frame usually follows before the HUD
// is called. SpawnLevel takes the route the game takes, from the merge manager to the showcase,
// shop icon and rows, while the direct calls test one reaction at a time.
struct CountdownCase {
    float remaining;
    const char* shown;
};

TEST(SpawnCountdownTextTest, ShowsTheSecondsOfTheMinuteWithoutLeadingZeros) {
    // Whole minutes are dropped, so 75 shows 15. At 60.5 no seconds are left over and the text is
    // empty, while 1, 0.6 and -2 all show a single 0.
    const CountdownCase cases[] = {
        {4.5f, "4"}, {10.2f, "10"}, {0.6f, "0"},   {75, "15"}, {60.5f, ""},
        {5, "5"},    {1, "0"},      {59.9f, "59"}, {-2, "0"},  // taps can push the timer past its end
    };
    for (const CountdownCase& c : cases) {
        char buffer[3];
        EXPECT_EQ(SpawnCountdownText(c.remaining, buffer), c.shown) << c.remaining << " s remaining";
    }
}

class InGameUiManagerTest : public LandFarmTest {
protected:
    InGameUiManagerTest() : LandFarmTest(8) {}
    void SpawnLevel(int level) {
        // SpawnAnimal is called directly here, so the count is raised by hand first. Every spawn
        // uses the first tile, whatever already stands there.
        farm.mergeManager->currentAnimals += 1;
        farm.mergeManager->SpawnAnimal(level, farm.tiles[0], farm.tiles[0]->Object().Position(), 0);
    }
    std::vector<ShopUIItem*> Rows() {
        std::vector<ShopUIItem*> rows;
        for (SceneObject* row : farm.shopRows->Children()) rows.push_back(row->GetComponent<ShopUIItem>());
        return rows;
    }
};

TEST_F(InGameUiManagerTest, TheSpawnButtonFollowsTheTimerAndShowsFullOnAFullFarm) {
    LandFarmOptions options;
    options.animalCooldown = 10;
    // 2.5 of 10 seconds fills a quarter and leaves 7.5, shown as 7 because the fraction is cut
    // off, not rounded.
    options.animalTimer = 2.5f;
    Build(options);
    RunFrames(1);
    EXPECT_NEAR(farm.spawnFill->FillAmount(), 0.25f, 1e-5f);
    EXPECT_EQ(farm.spawnText->Text(), "7");

    farm.tileManager->animalTimer = 9.5f;
    RunFrames(1);
    EXPECT_NEAR(farm.spawnFill->FillAmount(), 0.95f, 1e-5f);
    EXPECT_EQ(farm.spawnText->Text(), "0");

    farm.mergeManager->currentAnimals = farm.mergeManager->animalCapacity;
    // A timer of 1 alone would give a fill of 0.1 and the text 9, so FULL and a fill of 1 can only
    // come from the full farm.
    farm.tileManager->animalTimer = 1;
    RunFrames(1);
    EXPECT_EQ(farm.spawnText->Text(), "FULL");
    EXPECT_EQ(farm.spawnFill->FillAmount(), 1) << "whatever the timer";

    farm.mergeManager->currentAnimals -= 1;  // a merge frees a place
    RunFrames(1);
    EXPECT_EQ(farm.spawnText->Text(), "9");
}

TEST_F(InGameUiManagerTest, ShopRowsComeThreeLevelsLateEachOnceInLevelOrder) {
    Build();
    RunFrames(1);
    // Rows trail the level by three: level 2 gives none, and level 5 gives levels 0 to 2. Asking
    // for level 5 twice must not double them.
    farm.hud->CreateAnimalShopItem(2);
    EXPECT_TRUE(Rows().empty());
    farm.hud->CreateAnimalShopItem(5);
    farm.hud->CreateAnimalShopItem(5);
    const std::vector<ShopUIItem*> rows = Rows();
    ASSERT_EQ(rows.size(), 3u);
    for (int level = 0; level < 3; ++level) {
        EXPECT_EQ(rows[static_cast<size_t>(level)]->animalId, level);
        // Levels count from 0, but the number shown to the player counts from 1.
        EXPECT_EQ(rows[static_cast<size_t>(level)]->animalIndexText->Text(), std::to_string(level + 1));
        EXPECT_EQ(rows[static_cast<size_t>(level)]->animalName->Text(), "Animal " + std::to_string(level));
    }
}

TEST_F(InGameUiManagerTest, TheShopIconShowsFromLevelThreeAndStays) {
    Build();
    RunFrames(1);
    farm.hud->UnlockShop(2);
    EXPECT_FALSE(farm.shopIcon->ActiveSelf());
    farm.hud->UnlockShop(3);
    EXPECT_TRUE(farm.shopIcon->ActiveSelf());
    farm.hud->UnlockShop(0);
    EXPECT_TRUE(farm.shopIcon->ActiveSelf());
}

TEST_F(InGameUiManagerTest, ANewLevelOpensTheShowcaseOnItOnceAndAddsItsShopRow) {
    Build();
    RunFrames(1);
    SpawnLevel(4);
    EXPECT_TRUE(farm.showcase->ActiveSelf());
    // The turntable's children stand in level order, so the child at index 4 is the one model that
    // may be active.
    for (size_t i = 0; i < farm.turntable->ChildCount(); ++i)
        EXPECT_EQ(farm.turntable->Child(i)->ActiveSelf(), i == 4) << "turntable model " << i;
    EXPECT_TRUE(farm.shopIcon->ActiveSelf());
    EXPECT_EQ(Rows().size(), 2u) << "levels 0 and 1, made once though two handlers ask";

    // Closed by hand, because a showcase left open would hide whether the later spawns open it
    // again.
    farm.showcase->SetActive(false);  // the player closes it
    SpawnLevel(4);
    SpawnLevel(3);
    EXPECT_FALSE(farm.showcase->ActiveSelf()) << "a level reached before does not open it again";
}

TEST_F(InGameUiManagerTest, ARestartRebuildsTheRowsOfTheLevelReachedWithoutTheShowcase) {
    Build();
    RunFrames(1);
    SpawnLevel(5);
    // No animal is spawned after the rebuild, so the three rows and the icon must come from the
    // level reached before it.
    Rebuild();
    RunFrames(1);
    EXPECT_EQ(Rows().size(), 3u);
    EXPECT_TRUE(farm.shopIcon->ActiveSelf());
    EXPECT_FALSE(farm.showcase->ActiveSelf());
}

TEST_F(InGameUiManagerTest, TheTurntableTurnsAtFortyFiveDegreesASecond) {
    Build();
    // Two seconds at 45 degrees each make a quarter turn. Forward directions are compared, since
    // two quaternions of opposite sign describe the same rotation.
    RunSeconds(2);
    const Vector3 forward = farm.turntable->LocalRotation() * Vector3::Forward();
    ExpectNear(forward, Quaternion::Euler(0, 90, 0) * Vector3::Forward(), 0.02f);
}

TEST_F(InGameUiManagerTest, EveryTapRestartsTheButtonsPressFromItsRestingScale) {
    Build();
    // A resting scale of 2, set before the first frame, tells a return to rest from a plain reset
    // to 1.
    farm.spawnButton->SetLocalScale(Vector3::One() * 2);
    RunFrames(1);
    farm.hud->BumpOnTap();
    RunFrames(4);
    EXPECT_LT(farm.spawnButton->LocalScale().x, 2.0f) << "pressed in";
    farm.hud->BumpOnTap();
    // Checked before any frame runs, so the second tap itself must restore the resting scale;
    // starting from the pressed scale would shrink the button further with each tap.
    EXPECT_EQ(farm.spawnButton->LocalScale(), Vector3::One() * 2) << "the second tap starts over";
    RunSeconds(0.2f);
    EXPECT_EQ(farm.spawnButton->LocalScale(), Vector3::One() * 2);
}

TEST_F(InGameUiManagerTest, TheButtonSlidesDownOutOfTheWayAndBack) {
    Build();
    RunFrames(1);
    farm.hud->HideButton();
    // Three frames catch the button on its way down, which shows that it slides.
    RunFrames(3);
    EXPECT_LT(farm.spawnButton->LocalPosition().y, 430.0f);
    RunSeconds(0.3f);
    EXPECT_EQ(farm.spawnButton->LocalPosition(), Vector3::Zero()) << "at its parent's origin, 430 below its rest";
    farm.hud->ShowButton();
    RunSeconds(0.3f);
    EXPECT_EQ(farm.spawnButton->LocalPosition(), Vector3(0, 430, 0));
}

TEST_F(InGameUiManagerTest, ABumpSwellsTheElementAndLeavesItAtUnitScale) {
    Build();
    RunFrames(1);
    farm.hud->BumpUI(farm.woodIcon);
    RunSeconds(0.12f);
    EXPECT_GT(farm.woodIcon->Object().LocalScale().x, 1.1f);
    // The icon is above 1.1 at this moment. A bump that took the current scale as its rest would
    // leave the icon enlarged, so the end at exactly 1 rules that out.
    farm.hud->BumpUI(farm.woodIcon);  // a second arrival while the first swells
    RunSeconds(0.3f);
    EXPECT_EQ(farm.woodIcon->Object().LocalScale(), Vector3::One());
}

}  // namespace
}  // namespace mf::test
