#pragma once
// A small farm for the land tests: a camera, the input, haptics, roster, tile and HUD managers,
// a row of land pieces each holding one tile, and a pipe with its bulge. Built in the start order
// of a real farm (tile manager before roster, HUD last), so one Frame runs the whole start-up.
#include <string>
#include <vector>

#include "animals/animal_box_container.h"
#include "animals/merge_animal.h"
#include "animals/merge_manager.h"
#include "game_fixture.h"
#include "input/input_manager.h"
#include "land/object_identity.h"
#include "land/pipe_anim.h"
#include "land/tile.h"
#include "land/tile_manager.h"
#include "land/unlockable_tile.h"
#include "platform/bulge_modifier.h"
#include "platform/camera.h"
#include "platform/template.h"
#include "platform/ui_text.h"
#include "presentation/in_game_ui_manager.h"
#include "presentation/vibration_manager.h"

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
    int animalLevels = 3;
};

// The recipes the farm instantiates. The fixture keeps them, so they outlive every scene.
struct LandTemplates {
    Template box;
    Template smoke;
    Template pop;
    std::vector<Template> animals;
    Vector3 smokeScale{0.4f, 0.4f, 0.4f};

    explicit LandTemplates(int animalLevels = 3);
    // The recipes point at each other, so they stay where they were made.
    LandTemplates(const LandTemplates&) = delete;
    LandTemplates& operator=(const LandTemplates&) = delete;
};

struct LandFarm {
    Camera* camera = nullptr;
    InputManager* input = nullptr;
    VibrationManager* vibration = nullptr;
    TileManager* manager = nullptr;
    MergeManager* roster = nullptr;
    InGameUiManager* hud = nullptr;
    UiText* animalCount = nullptr;
    PipeAnim* pipe = nullptr;
    BulgeModifier* bulge = nullptr;
    std::vector<Tile*> tiles;
    std::vector<UnlockableTile*> pieces;
};

// The layers the farm puts its objects on, named once for the whole program.
struct LandLayers {
    int tile, animal, box, tree;
    static const LandLayers& Get();
};

// A fixed identity per piece, the same on every run.
Guid PieceGuid(int index);

LandFarm BuildLandFarm(Scene& scene, const LandTemplates& templates, const LandFarmOptions& options);

class LandFarmTest : public GameFixture {
protected:
    LandFarmTest() : templates_(3) {}

    LandFarm& Build(LandFarmOptions options = {});
    // Ends the scene and builds the same farm again on the same store.
    LandFarm& Rebuild();

    // The pixel where the main camera sees `world`.
    Vector2 ScreenPointOf(Vector3 world) const;
    void TapAt(Vector3 world) { Tap(ScreenPointOf(world)); }

    std::vector<AnimalBoxContainer*> Boxes();
    std::vector<MergeAnimal*> Animals();
    // Effect instances currently shown (taken from the pool and not yet returned).
    std::vector<SceneObject*> LiveEffects(const Template& recipe);

    LandTemplates templates_;
    LandFarmOptions options_;
    LandFarm farm;
};

}  // namespace mf::test
