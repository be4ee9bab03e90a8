#include "land_test_farm.h"

#include "animals/animal_box_container.h"
#include "animals/merge_animal.h"
#include "platform/collider.h"
#include "platform/object_pool.h"
#include "platform/renderers.h"
#include "platform/text_label.h"
#include "platform/voxel_mesh.h"

namespace mf::test {
namespace {

SceneObject& Inactive(Scene& scene, const std::string& name, SceneObject* parent = nullptr) {
    return scene.CreateObject(name, parent, false);
}

BoxCollider& AddBoxCollider(SceneObject& object, Vector3 size) {
    BoxCollider& collider = object.AddComponent<BoxCollider>();
    collider.size = size;
    return collider;
}

void BuildCamera(Scene& scene, const LandFarmOptions& options, LandFarm& farm) {
    const float middle = (static_cast<float>(options.tiles.size()) - 1) * options.tileSpacing * 0.5f;
    SceneObject& object = scene.CreateObject("Camera");
    object.SetPosition({middle, 12, -8});
    object.LookAt({middle, 0, 0});
    farm.camera = &object.AddComponent<Camera>();
}

void BuildInput(Scene& scene, LandFarm& farm) {
    const LandLayers& layers = LandLayers::Get();
    SceneObject& object = Inactive(scene, "Input");
    InputManager& input = object.AddComponent<InputManager>();
    input.interactableMask = LayerMask::Of(layers.tile) | LayerMask::Of(layers.animal) | LayerMask::Of(layers.box) |
                             LayerMask::Of(layers.tree);
    input.treeMask = LayerMask::Of(layers.tree);
    input.animalMask = LayerMask::Of(layers.animal);
    input.boxMask = LayerMask::Of(layers.box);
    input.camBounds = {100, 0, 100};
    input.cameraTransform = Handle<SceneObject>(&farm.camera->Object());
    input.cam = Handle<Camera>(farm.camera);
    object.SetActive(true);
    farm.input = &input;
}

// One land piece: the blocks under "Blocks", the price square, the price text, the collider a
// touch hits, and the tile itself, shown from the start only for a starting tile.
void BuildPiece(Scene& scene, const LandFarmOptions& options, int index, LandFarm& farm) {
    const LandTileSetup& setup = options.tiles[static_cast<size_t>(index)];
    SceneObject& root = Inactive(scene, "Piece " + std::to_string(index));
    root.SetPosition({index * options.tileSpacing, 0, 0});
    root.SetLayer(LandLayers::Get().tile);
    root.AddComponent<ObjectIdentity>(PieceGuid(index));
    UnlockableTile& piece = root.AddComponent<UnlockableTile>();

    SceneObject& blocks = scene.CreateObject("Blocks", &root);
    for (int b = 0; b < setup.blocks; ++b) scene.CreateObject("Block " + std::to_string(b), &blocks, false);
    piece.rootObject = Handle<SceneObject>(&blocks);

    SceneObject& square = scene.CreateObject("Square", &root);
    SpriteRenderer& sprite = square.AddComponent<SpriteRenderer>();
    sprite.SetEnabled(false);
    piece.squareSprite = Handle<SpriteRenderer>(&sprite);

    SceneObject& canvas = scene.CreateObject("PriceText", &root, false);
    piece.textCanvas = Handle<SceneObject>(&canvas);
    piece.tilecostText = Handle<TextLabel>(&canvas.AddComponent<TextLabel>());

    BoxCollider& collider = AddBoxCollider(root, {options.tileSize.x, 0.1f, options.tileSize.z});
    collider.SetEnabled(false);
    piece.interactionCollider = Handle<Collider>(&collider);

    SceneObject& tileObject = scene.CreateObject("Tile", &root, setup.unlocked);
    Tile& tile = tileObject.AddComponent<Tile>();
    tile.isUnlocked = setup.unlocked;
    tile.tileType = setup.type;
    tile.tileAnimalCapacity = setup.capacity;
    tile.tileBounds = Bounds(Vector3::Zero(), options.tileSize);
    tile.offset = options.tileOffset;
    piece.singleTile = Handle<SceneObject>(&tileObject);

    root.SetActive(true);
    farm.tiles.push_back(&tile);
    farm.pieces.push_back(&piece);
}

void BuildManagers(Scene& scene, const LandTemplates& templates, const LandFarmOptions& options, LandFarm& farm) {
    SceneObject& object = Inactive(scene, "Managers");
    TileManager& manager = object.AddComponent<TileManager>();
    manager.tiles = farm.tiles;
    manager.smokePart = &templates.smoke;
    manager.animalCooldown = options.animalCooldown;
    manager.animalTimer = options.animalTimer;
    MergeManager& roster = object.AddComponent<MergeManager>();
    roster.boxTemplate = &templates.box;
    for (const Template& animal : templates.animals) roster.animalDatabase.push_back(&animal);
    object.SetActive(true);
    farm.manager = &manager;
    farm.roster = &roster;
}

void BuildHud(Scene& scene, LandFarm& farm) {
    SceneObject& object = Inactive(scene, "Hud");
    InGameUiManager& hud = object.AddComponent<InGameUiManager>();
    SceneObject& count = scene.CreateObject("AnimalCount", &object);
    farm.animalCount = &count.AddComponent<UiText>();
    hud.animalCountText = Handle<UiText>(farm.animalCount);
    object.SetActive(true);
    farm.hud = &hud;
}

void BuildPipe(Scene& scene, const LandFarmOptions& options, LandFarm& farm) {
    SceneObject& object = Inactive(scene, "Pipe");
    object.SetPosition(options.pipePosition);
    object.AddComponent<MeshRenderer>(MakeCubeMesh(0.5f, Color::White()), nullptr);
    BulgeModifier& bulge = object.AddComponent<BulgeModifier>();
    PipeAnim& pipe = object.AddComponent<PipeAnim>();
    pipe.buldge = Handle<BulgeModifier>(&bulge);
    pipe.dur = 0.4f;
    pipe.offsetAmountMinMax = {0, 0.6f};
    object.SetActive(true);
    farm.pipe = &pipe;
    farm.bulge = &bulge;
}

}  // namespace

const LandLayers& LandLayers::Get() {
    static const LandLayers layers{Layers::Register("Tile"), Layers::Register("Animal"), Layers::Register("Box"),
                                   Layers::Register("Tree")};
    return layers;
}

Guid PieceGuid(int index) {
    Guid guid;
    for (size_t i = 0; i < guid.bytes.size(); ++i) guid.bytes[i] = static_cast<uint8_t>(0x10 * (i % 16) + index + 1);
    return guid;
}

LandTemplates::LandTemplates(int animalLevels) {
    const LandLayers& layers = LandLayers::Get();
    box.name = "Box";
    box.build = [this, layers](SceneObject& root) {
        root.SetLayer(layers.box);
        AddBoxCollider(root, {0.3f, 0.3f, 0.3f});
        root.AddComponent<AnimalBoxContainer>().boxPopVFX = &pop;
    };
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

LandFarm BuildLandFarm(Scene& scene, const LandTemplates& templates, const LandFarmOptions& options) {
    LandFarm farm;
    SceneObject& haptics = scene.CreateObject("Haptics");
    farm.vibration = &haptics.AddComponent<VibrationManager>();
    BuildCamera(scene, options, farm);
    BuildInput(scene, farm);
    for (int i = 0; i < static_cast<int>(options.tiles.size()); ++i) BuildPiece(scene, options, i, farm);
    BuildManagers(scene, templates, options, farm);
    if (options.withHud) BuildHud(scene, farm);
    if (options.withPipe) BuildPipe(scene, options, farm);
    return farm;
}

LandFarm& LandFarmTest::Build(LandFarmOptions options) {
    options_ = std::move(options);
    farm = BuildLandFarm(scene(), templates_, options_);
    return farm;
}

LandFarm& LandFarmTest::Rebuild() {
    Restart();
    farm = BuildLandFarm(scene(), templates_, options_);
    return farm;
}

Vector2 LandFarmTest::ScreenPointOf(Vector3 world) const {
    const Vector3 screen = farm.camera->WorldToScreenPoint(world);
    return {screen.x, screen.y};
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
