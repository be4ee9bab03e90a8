/*
 * Turns LandFarmOptions into the options of the general test farm and supplies the recipes and
 * balances that farm is built from. LandTemplates fills in build functions that run later, when an
 * object is made from a recipe, and Recipes hands out pointers to them. LandFarmLayout sets the
 * tiles in a row along x and packs the tuning into a callback. Build stores the options before
 * using them, so Rebuild can make the same farm after a restart. The finders search the current
 * scene, so what they return lives only as long as that scene.
 */
#include "support/land_test_farm.h"

#include "animals/animal_box_container.h"
#include "animals/merge_animal.h"
#include "animals/shop_ui_item.h"
#include "farm/farm_layers.h"
#include "platform/collider.h"
#include "platform/object_pool.h"
#include "platform/renderers.h"
#include "platform/text_label.h"
#include "platform/ui_button.h"
#include "platform/ui_image.h"
#include "platform/ui_rect.h"
#include "platform/ui_text.h"
#include "platform/voxel_mesh.h"

namespace mf::test {
namespace {

BoxCollider& AddBoxCollider(SceneObject& object, Vector3 size) {
    BoxCollider& collider = object.AddComponent<BoxCollider>();
    collider.size = size;
    return collider;
}

// Both ends of the value range are equal, so interpolating between them gives the same price at
// every level: 50 gives {50, 50}.
IncrementalEquation FlatPrice(float price) {
    IncrementalEquation equation;
    equation.levelRange = {0, 1};
    equation.valueRange = {price, price};
    equation.levelRangeValuesCurve = KeyframeCurve::Linear(0, 0, 1, 1);
    equation.xValue = 1;
    return equation;
}

// The value range covers one doubling over levels 1 to 2: a first price of 100 gives {100, 200}.
IncrementalEquation DoublingPrice(float first) {
    IncrementalEquation equation;
    equation.levelRange = {1, 2};
    equation.valueRange = {first, first * 2};
    equation.levelRangeValuesCurve = KeyframeCurve::Linear(0, 0, 1, 1);
    equation.xValue = 2;
    return equation;
}

}  // namespace

LandTemplates::LandTemplates(int animalLevels) {
    const FarmLayers& layers = FarmLayers::Get();
    box.name = "Box";
    // `this` is captured to reach `pop`, so the box recipe relies on the LandTemplates staying at
    // its address. `layers` is captured by copy.
    box.build = [this, layers](SceneObject& root) {
        root.SetLayer(layers.box);
        AddBoxCollider(root, {0.3f, 0.3f, 0.3f});
        root.AddComponent<AnimalBoxContainer>().boxPopVFX = &pop;
    };
    // The size is copied out of the member here, so changing smokeScale after construction leaves
    // the puffs as they were.
    const Vector3 puffScale = smokeScale;
    smoke.name = "Smoke";
    smoke.build = [puffScale](SceneObject& root) {
        root.SetLocalScale(puffScale);
        root.SetLocalRotation(Quaternion::Euler(-90, 0, 0));
        root.AddComponent<LandEffectMarker>();
    };
    pop.name = "Pop";
    pop.build = [](SceneObject& root) {
        root.SetLocalRotation(Quaternion::Euler(0, 45, 0));
        root.AddComponent<LandEffectMarker>();
    };
    shopRow.name = "Shop Row";
    shopRow.build = [](SceneObject& root) {
        // The scene comes from the root and is not captured, so the same recipe works again in the
        // scene a Rebuild makes.
        Scene& scene = root.GetScene();
        root.AddComponent<UiRect>();
        ShopUIItem& item = root.AddComponent<ShopUIItem>();
        item.animalIndexText = Handle<UiText>(&scene.CreateObject("Number", &root).AddComponent<UiText>());
        item.animalName = Handle<UiText>(&scene.CreateObject("Name", &root).AddComponent<UiText>());
        item.animalImage = Handle<UiImage>(&scene.CreateObject("Icon", &root).AddComponent<UiImage>());
        SceneObject& button = scene.CreateObject("Buy", &root);
        button.AddComponent<UiRect>().SetSize({200, 100});
        button.AddComponent<UiImage>();
        item.buyButton = Handle<UiButton>(&button.AddComponent<UiButton>());
        item.costText = Handle<UiText>(&scene.CreateObject("Price", &button).AddComponent<UiText>());
    };
    // Sized once and indexed by level. Recipes hands out the addresses of these elements, so a
    // later resize would leave those pointers dangling.
    animals.resize(static_cast<size_t>(animalLevels));
    for (int level = 0; level < animalLevels; ++level) {
        animals[static_cast<size_t>(level)].name = "Animal " + std::to_string(level);
        animals[static_cast<size_t>(level)].build = [layers](SceneObject& root) {
            root.SetLayer(layers.animal);
            AddBoxCollider(root, {0.3f, 0.3f, 0.3f});
            root.AddComponent<MergeAnimal>();
        };
    }
}

// The result points into this object and must not outlive it. `highlight` is not set and stays
// null.
FarmRecipes LandTemplates::Recipes() {
    FarmRecipes recipes;
    for (const Template& animal : animals) recipes.animals.push_back(&animal);
    recipes.box = &box;
    recipes.smoke = &smoke;
    recipes.shopRow = &shopRow;
    recipes.resources = {&coins, &wood};
    return recipes;
}

TestFarmOptions LandFarmLayout(const LandFarmOptions& options) {
    TestFarmOptions layout;
    // The default options already hold one tile, which would otherwise stand in front of the row.
    layout.tiles.clear();
    for (size_t i = 0; i < options.tiles.size(); ++i) {
        const LandTileSetup& setup = options.tiles[i];
        TestTile tile;
        tile.centre = {static_cast<float>(i) * options.tileSpacing, 0, 0};
        tile.type = setup.type;
        tile.unlocked = setup.unlocked;
        tile.capacity = setup.capacity;
        tile.size = options.tileSize;
        tile.offset = options.tileOffset;
        // A count of zero or more puts the tile inside a land piece; a negative one would make
        // BuildTiles place it bare.
        tile.pieceBlocks = setup.blocks;
        layout.tiles.push_back(tile);
    }
    // Three tiles 3 apart stand at x = 0, 3 and 6, so the middle is (3 - 1) * 3 * 0.5 = 3.
    const float middle = (static_cast<float>(options.tiles.size()) - 1) * options.tileSpacing * 0.5f;
    layout.camera.position = {middle, 12, -8};
    layout.camera.lookAt = {middle, 0, 0};
    layout.camBounds = {100, 0, 100};
    layout.hud = options.withHud;
    layout.pipe = options.withPipe;
    layout.pipePosition = options.pipePosition;
    // Copied into locals so that the callback holds plain values and no reference to `options`,
    // which may be gone when it runs.
    const float cooldown = options.animalCooldown, timer = options.animalTimer;
    const float tilePrice = options.tilePrice, basePrice = options.basePrice;
    layout.tune = [cooldown, timer, tilePrice, basePrice](const farm_wiring::Managers& managers) {
        managers.tileManager->animalCooldown = cooldown;
        managers.tileManager->animalTimer = timer;
        // A price of zero keeps the manager's own cost, while the cooldown and timer above are
        // written even at their defaults.
        if (tilePrice > 0) managers.tileManager->tileCost = FlatPrice(tilePrice);
        if (basePrice > 0) managers.mergeManager->cost = DoublingPrice(basePrice);
    };
    return layout;
}

TestFarm& LandFarmTest::Build(LandFarmOptions options) {
    options_ = std::move(options);
    farm = BuildTestFarm(scene(), templates_.Recipes(), LandFarmLayout(options_));
    return farm;
}

TestFarm& LandFarmTest::Rebuild() {
    // The restart has to come before the build, which fills whatever scene is current. Pointers
    // taken from the earlier farm are stale afterwards.
    Restart();
    farm = BuildTestFarm(scene(), templates_.Recipes(), LandFarmLayout(options_));
    return farm;
}

std::vector<AnimalBoxContainer*> LandFarmTest::Boxes() {
    std::vector<AnimalBoxContainer*> found;
    scene().FindAll(found);
    return found;
}

std::vector<MergeAnimal*> LandFarmTest::Animals() {
    std::vector<MergeAnimal*> found;
    scene().FindAll(found);
    return found;
}

// Smoke and pop carry the same marker, so the recipe tells them apart. It is compared by address:
// pass the template held in templates_, not a copy.
std::vector<SceneObject*> LandFarmTest::LiveEffects(const Template& recipe) {
    std::vector<LandEffectMarker*> markers;
    scene().FindAll(markers);
    std::vector<SceneObject*> shown;
    for (LandEffectMarker* marker : markers) {
        const PooledInstance* pooled = marker->GetComponent<PooledInstance>();
        if (pooled && pooled->Recipe() == &recipe && !pooled->InPool()) shown.push_back(&marker->Object());
    }
    return shown;
}

}  // namespace mf::test
