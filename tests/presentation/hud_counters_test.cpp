// The HUD's coin and wood counters follow every credit and spend of the inventory.
#include <gtest/gtest.h>

#include "economy/inventory_manager.h"
#include "platform/ui_text.h"
#include "presentation/in_game_ui_manager.h"
#include "support/game_fixture.h"
#include "support/test_farm.h"

namespace mf::test {
namespace {

// Credits and spends through a real inventory and reads the HUD's texts, on a farm without tiles
// or the other managers. The farm is built while the fixture's members are constructed, and a test
// runs one frame before its first check. Changes travel through OnResourceChanged, to which the
// HUD listens until it is destroyed.
class HudCountersTest : public GameFixture {
protected:
    static TestFarmOptions InventoryAndHud() {
        TestFarmOptions options;
        options.managers = {.haptics = false, .inventory = true, .tiles = false, .roster = false, .input = false};
        options.tiles.clear();
        options.hud = true;
        return options;
    }

    FarmRecipes Balances() {
        FarmRecipes recipes;
        recipes.resources = {&coins, &wood};
        return recipes;
    }

    // Both resources must stay declared above farm: members initialise in declaration order, and
    // farm's initialiser calls Balances(), which takes their addresses.
    ResourceData coins{ResourceType::Coins};
    ResourceData wood{ResourceType::Wood};
    TestFarm farm = BuildTestFarm(scene(), Balances(), InventoryAndHud());
    InventoryManager* inventory = farm.inventory;
    UiText* coinText = farm.coinCount;
    UiText* woodText = farm.woodCount;
    InGameUiManager* hud = farm.hud;
};

TEST_F(HudCountersTest, DrawnAtStartThenRewrittenOnEveryChange) {
    RunFrames(1);
    EXPECT_EQ(coinText->Text(), "<sprite=0>0");
    EXPECT_EQ(woodText->Text(), "1K") << "a first run starts with a thousand wood";

    inventory->AddResource(ResourceType::Coins, BigAmount(1234.5));
    // No frame runs after the credit, so the text has to change within the AddResource call.
    EXPECT_EQ(coinText->Text(), "<sprite=0>1.23K");
    ASSERT_TRUE(inventory->SpendResouce(ResourceType::Wood, BigAmount(250)));
    EXPECT_EQ(woodText->Text(), "750.00") << "0.75K as the amount type writes it";
    EXPECT_EQ(coinText->Text(), "<sprite=0>1.23K") << "a wood change leaves the coins alone";
}

TEST_F(HudCountersTest, ADestroyedHudIsNoLongerCalled) {
    RunFrames(1);
    scene().Destroy(&hud->Object());
    RunFrames(1);
    inventory->AddResource(ResourceType::Coins, BigAmount(5));  // would reach a freed HUD
    // Zero holds only while nothing else on this farm subscribes.
    EXPECT_EQ(inventory->OnResourceChanged.ListenerCount(), 0u);
}

}  // namespace
}  // namespace mf::test
