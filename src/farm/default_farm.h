#pragma once
// The farm a player gets: the island of land tiles, the pipe, the camera, the HUD, the managers
// and every recipe they instantiate, assembled into a game world in the order the game starts in.
//
// Start order. All the managers run at execution order 0 except the HUD (55), and components of
// equal order start in the order they were added, so BuildDefaultFarm adds them in the order the
// game must start: the inventory loads the balances; the tile manager prices the land pieces,
// initialises the unlocked tiles, offers the next piece, sums the capacity and builds the walkable
// surface; the roster restores the saved animals through the tile manager, which refuses those
// beyond the capacity; the tutorial starts the spawn timer on a later launch, or its first step
// on the first one; and the HUD, last, subscribes and draws its counters. One frame runs the
// whole start-up.
#include <memory>
#include <vector>

#include "economy/resource_data.h"
#include "farm/farm_balance.h"
#include "farm/farm_buildings.h"
#include "farm/farm_hud.h"
#include "farm/farm_icons.h"
#include "farm/farm_layout.h"
#include "farm/farm_templates.h"
#include "farm/farm_trees.h"
#include "farm/farm_wiring.h"

namespace mf {

class GameWorld;
class HandDisplay;
class ShrederManager;
class TutorialManager;

// The managers come from farm_wiring::Managers: vibration, inventory, tileManager, mergeManager, input.
struct Farm : farm_wiring::Managers {
    // The balance assets the inventory reads and writes.
    ResourceData coins{ResourceType::Coins};
    ResourceData wood{ResourceType::Wood};
    farm_icons::FarmIcons icons;
    FarmTemplates templates;
    farm_trees::TreeKit trees;
    Template shopRow;  // one row of the HUD's animal shop

    // What was built, for the program and the tests.
    farm_layout::FarmCameraRig cameraRig;
    farm_layout::FarmLand land;
    farm_layout::FarmPipe pipe;
    farm_layout::FarmShowcase showcase;
    FarmBuildings buildings;
    FarmHud hud;
    TutorialManager* tutorial = nullptr;
    HandDisplay* touchHand = nullptr;
    ShrederManager* shredder = nullptr;

    Farm();
    Farm(const Farm&) = delete;
    Farm& operator=(const Farm&) = delete;
};

// Builds the default farm into the world's scene; the first frame starts it. The farm owns the
// recipes and balance assets the scene's components point at: keep it for as long as the world.
// The balance is the farm's own tuning unless a balance run gives another.
std::unique_ptr<Farm> BuildDefaultFarm(GameWorld& world, const FarmBalance& balance = {});

}  // namespace mf
