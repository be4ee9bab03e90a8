#pragma once
// The land tests' farm: the small test farm (test_farm.h) with a row of land pieces each holding
// one tile, the HUD and the pipe with its bulge, and plain recipes whose effects tests can find.
#include <string>
#include <vector>

#include "animals/animal_box_container.h"
#include "animals/merge_animal.h"
#include "animals/merge_manager.h"
#include "economy/resource_data.h"
#include "land/object_identity.h"
#include "land/pipe_anim.h"
#include "land/unlockable_tile.h"
#include "platform/bulge_modifier.h"
#include "platform/camera.h"
#include "platform/template.h"
#include "platform/ui_text.h"
#include "presentation/in_game_ui_manager.h"
#include "support/game_fixture.h"
#include "support/test_farm.h"

namespace mf::test {

// Marks the instances of the farm's effect templates (smoke puffs, box bursts) so tests can find them.
class LandEffectMarker : public Component {};

struct LandTileSetup {
    TileType type = TileType::Animal;
    bool unlocked = true;  // flagged unlocked in the scene setup
    int capacity = 5;
    int blocks = 4;
};

struct LandFarmOptions {
    std::vector<LandTileSetup> tiles{{}, {TileType::Animal, false}, {TileType::Animal, false}};
    float tileSpacing = 3;  // tile i stands at x = i × spacing, on the ground (y = 0)
    Vector3 tileSize{2, 0.2f, 2};
    float tileOffset = 0.25f;
    // At the height the box rests at on a tile, so the box lands level with the pipe's mouth.
    Vector3 pipePosition{-3, 0.073f, 0};
    float animalCooldown = 10;
    float animalTimer = 0;
    bool withHud = true;
    bool withPipe = true;
    // When set: the shop's base price of the first level, doubling with every level after it.
    float basePrice = 0;
    // When set: every land piece costs this much wood.
    float tilePrice = 0;
};

// The recipes the farm instantiates and its balances. The fixture keeps them, so they outlive
// every scene.
struct LandTemplates {
    Template box;
    Template smoke;
    Template pop;
    std::vector<Template> animals;
    // One shop row: a ShopUIItem with its buy button and texts.
    Template shopRow;
    Vector3 smokeScale{0.4f, 0.4f, 0.4f};
    ResourceData coins{ResourceType::Coins};
    ResourceData wood{ResourceType::Wood};

    explicit LandTemplates(int animalLevels = 3);
    // The recipes point at each other, so they stay where they were made.
    LandTemplates(const LandTemplates&) = delete;
    LandTemplates& operator=(const LandTemplates&) = delete;

    FarmRecipes Recipes();
};

// The test farm's options for a land farm: the pieces in a row along x, the camera over the row.
TestFarmOptions LandFarmLayout(const LandFarmOptions& options);

class LandFarmTest : public GameFixture {
protected:
    explicit LandFarmTest(int animalLevels = 3) : templates_(animalLevels) {}

    TestFarm& Build(LandFarmOptions options = {});
    // Ends the scene and builds the same farm again on the same store.
    TestFarm& Rebuild();

    // The pixel where the main camera sees `world`.
    Vector2 ScreenPointOf(Vector3 world) const { return farm.ScreenPointOf(world); }
    void TapAt(Vector3 world) { Tap(ScreenPointOf(world)); }

    std::vector<AnimalBoxContainer*> Boxes();
    std::vector<MergeAnimal*> Animals();
    // Effect instances currently shown (taken from the pool and not yet returned).
    std::vector<SceneObject*> LiveEffects(const Template& recipe);

    LandTemplates templates_;
    LandFarmOptions options_;
    TestFarm farm;
};

}  // namespace mf::test
