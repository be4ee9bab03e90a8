/*
 * Assembles a small farm in a scene, step by step, with each step recording what it made in one
 * shared TestFarm. The camera and tiles come before the managers, because the managers receive
 * them as parts; the HUD and the pipe follow once the managers have started. Tiles, land pieces,
 * the HUD and the pipe are created inactive and filled in before they can become active, so their
 * components do not run half set up. The TestFarm methods then use the recorded managers, tiles
 * and camera to place and list animals and to turn world points into pixels.
 */
#include "support/test_farm.h"

#include "animals/merge_animal.h"
#include "animals/merge_manager.h"
#include "farm/farm_layers.h"
#include "land/object_identity.h"
#include "land/pipe_anim.h"
#include "land/tile.h"
#include "land/tile_manager.h"
#include "land/unlockable_tile.h"
#include "platform/bulge_modifier.h"
#include "platform/camera.h"
#include "platform/collider.h"
#include "platform/renderers.h"
#include "platform/scene.h"
#include "platform/text_label.h"
#include "platform/ui_canvas.h"
#include "platform/ui_image.h"
#include "platform/ui_rect.h"
#include "platform/ui_text.h"
#include "platform/voxel_mesh.h"
#include "presentation/in_game_ui_manager.h"

namespace mf::test {
namespace {

void BuildCamera(Scene& scene, const TestCamera& options, TestFarm& farm) {
    farm.cameraObject = &scene.CreateObject("Camera");
    // LookAt turns the camera from where it stands, so the position has to be set first.
    farm.cameraObject->SetPosition(options.position);
    farm.cameraObject->LookAt(options.lookAt);
    farm.camera = &farm.cameraObject->AddComponent<Camera>();
    if (options.fieldOfView > 0) farm.camera->fieldOfView = options.fieldOfView;
    // Without the mount both shredder pointers stay null, and PartsOf passes them on that way.
    // With it the group is a child of the camera and moves along with it.
    if (!options.shredderMount) return;
    farm.shredderGroup = &scene.CreateObject("Shredder Group", farm.cameraObject);
    farm.shredderGroup->SetLocalPosition(options.shredderLocalPosition);
    farm.shredderModel = &scene.CreateObject("Shredder Model", farm.shredderGroup);
}

// A thin slab reaching 40 units each way from its centre. It has a collider but no renderer, and a
// layer of its own.
void BuildDragPlane(Scene& scene, TestFarm& farm) {
    farm.dragPlane = &scene.CreateObject("Animal Drag Plane");
    farm.dragPlane->SetLayer(FarmLayers::Get().animalPlane);
    farm.dragPlane->AddComponent<BoxCollider>().size = {80, 0.02f, 80};
}

// A tile with a parent gets no position: it sits at the origin of its piece, which AddPiece has
// already moved to the centre. Setting it here as well would shift it twice. With `active` false
// the tile is returned inactive and the caller decides.
Tile& AddTile(Scene& scene, const TestTile& setup, SceneObject* parent, bool active) {
    SceneObject& object = scene.CreateObject("Tile", parent, false);
    if (!parent) object.SetPosition(setup.centre);
    Tile& tile = object.AddComponent<Tile>();
    tile.isUnlocked = setup.unlocked;
    tile.tileType = setup.type;
    tile.tileAnimalCapacity = setup.capacity;
    tile.tileBounds = Bounds(Vector3::Zero(), setup.size);
    tile.offset = setup.offset;
    if (active) object.SetActive(true);
    return tile;
}

// A land piece: the blocks under "Blocks", the price square, the price text, the collider a touch
// hits, and the tile itself, shown from the start only for a starting tile.
UnlockableTile& AddPiece(Scene& scene, const TestTile& setup, int index, TestFarm& farm) {
    SceneObject& root = scene.CreateObject("Piece " + std::to_string(index), nullptr, false);
    root.SetPosition(setup.centre);
    root.SetLayer(FarmLayers::Get().landPiece);
    // The identity depends on the index alone, so a farm rebuilt with the same tile order gives
    // each piece the identity it had before.
    root.AddComponent<ObjectIdentity>(PieceGuid(index));
    UnlockableTile& piece = root.AddComponent<UnlockableTile>();

    SceneObject& blocks = scene.CreateObject("Blocks", &root);
    // Each block starts inactive. A count of zero still makes a piece, with an empty "Blocks"
    // object.
    for (int b = 0; b < setup.pieceBlocks; ++b) scene.CreateObject("Block " + std::to_string(b), &blocks, false);
    piece.rootObject = Handle<SceneObject>(&blocks);

    SceneObject& square = scene.CreateObject("Square", &root);
    SpriteRenderer& sprite = square.AddComponent<SpriteRenderer>();
    // The sprite, the price text and the touch collider all start switched off, for locked and
    // unlocked pieces alike. Nothing in this function turns them on.
    sprite.SetEnabled(false);
    piece.squareSprite = Handle<SpriteRenderer>(&sprite);

    SceneObject& canvas = scene.CreateObject("PriceText", &root, false);
    piece.textCanvas = Handle<SceneObject>(&canvas);
    piece.tilecostText = Handle<TextLabel>(&canvas.AddComponent<TextLabel>());

    BoxCollider& collider = root.AddComponent<BoxCollider>();
    // Only the width and depth follow the tile; the thickness is fixed. A tile of 2 x 0.2 x 2 gets
    // a collider of 2 x 0.1 x 2.
    collider.size = {setup.size.x, 0.1f, setup.size.z};
    collider.SetEnabled(false);
    piece.interactionCollider = Handle<Collider>(&collider);

    Tile& tile = AddTile(scene, setup, &root, false);
    // The root is still inactive, so this only sets the tile's own flag. An unlocked tile becomes
    // active together with the root below, and a locked one stays hidden.
    tile.Object().SetActive(setup.unlocked);
    piece.singleTile = Handle<SceneObject>(&tile.Object());

    root.SetActive(true);
    // The tile is recorded here, while the caller records the returned piece.
    farm.tiles.push_back(&tile);
    return piece;
}

// `tiles` keeps the order of the options, but `pieces` skips bare tiles, so the indices can
// differ. A bare tile followed by a piece gives tiles[0] and tiles[1], with the piece of tiles[1]
// at pieces[0].
void BuildTiles(Scene& scene, const TestFarmOptions& options, TestFarm& farm) {
    for (size_t i = 0; i < options.tiles.size(); ++i) {
        const TestTile& setup = options.tiles[i];
        if (setup.pieceBlocks >= 0)
            farm.pieces.push_back(&AddPiece(scene, setup, static_cast<int>(i), farm));
        else
            farm.tiles.push_back(&AddTile(scene, setup, nullptr, true));
    }
}

// Reads the camera and tiles from `farm`, so it must run after they are built. Recipes the test
// left out go through as null.
farm_wiring::FarmParts PartsOf(const FarmRecipes& recipes, const TestFarmOptions& options, const TestFarm& farm) {
    farm_wiring::FarmParts parts;
    parts.resources = recipes.resources;
    parts.tiles = farm.tiles;
    parts.smoke = recipes.smoke;
    parts.box = recipes.box;
    parts.highlight = recipes.highlight;
    parts.animals = recipes.animals;
    parts.camera = farm.camera;
    parts.cameraTransform = farm.cameraObject;
    parts.shredderGroup = farm.shredderGroup;
    parts.shredderModel = farm.shredderModel;
    parts.masks = options.masks;
    return parts;
}

void BuildManagers(Scene& scene, const FarmRecipes& recipes, const TestFarmOptions& options, TestFarm& farm) {
    const farm_wiring::Managers managers =
        farm_wiring::AddManagers(scene, PartsOf(recipes, options, farm), options.managers);
    // `input` is null when that manager was not chosen. The bounds and the tuning are set between
    // adding and starting the managers, so they are in place when the managers start. A `tune`
    // callback has to allow for managers that were left out.
    if (managers.input) managers.input->camBounds = options.camBounds;
    if (options.tune) options.tune(managers);
    farm_wiring::StartManagers(managers);
    // Assigns only the Managers base of the farm. The scene, camera and tile pointers recorded
    // earlier keep their values.
    static_cast<farm_wiring::Managers&>(farm) = managers;
}

void BuildSpawnButton(Scene& scene, SceneObject& canvas, InGameUiManager& hud, TestFarm& farm) {
    farm.spawnButton = &scene.CreateObject("SpawnButton", &canvas);
    farm.spawnButton->AddComponent<UiRect>();
    // The start offset uses the HUD manager's own constant, so the two stay in step if the
    // distance changes.
    farm.spawnButton->SetLocalPosition({0, InGameUiManager::kSlideDistance, 0});
    hud.spawnButtonRoot = Handle<SceneObject>(farm.spawnButton);
    farm.spawnText = &scene.CreateObject("SpawnText", farm.spawnButton).AddComponent<UiText>();
    hud.spawnButtonText = Handle<UiText>(farm.spawnText);
    farm.spawnFill = &scene.CreateObject("SpawnFill", farm.spawnButton).AddComponent<UiImage>();
    hud.spawnImageFill = Handle<UiImage>(farm.spawnFill);
}

void BuildShopAndShowcase(Scene& scene, SceneObject& canvas, const FarmRecipes& recipes, InGameUiManager& hud,
                          TestFarm& farm) {
    farm.shopIcon = &scene.CreateObject("ShopIcon", &canvas, false);
    hud.shopIcon = Handle<SceneObject>(farm.shopIcon);
    farm.shopRows = &scene.CreateObject("ShopRows", &canvas);
    farm.shopRows->AddComponent<UiRect>();
    hud.animalShopContainer = Handle<SceneObject>(farm.shopRows);
    hud.animalUiTemplate = recipes.shopRow;

    farm.showcase = &scene.CreateObject("NewAnimal", &canvas, false);
    hud.newAnimalRoot = Handle<UiRect>(&farm.showcase->AddComponent<UiRect>());
    SceneObject& container = scene.CreateObject("Showcase");
    farm.turntable = &scene.CreateObject("Turntable", &container);
    // One hidden child per animal recipe, in recipe order, so the child index equals the merge
    // level.
    for (size_t level = 0; level < recipes.animals.size(); ++level)
        scene.CreateObject("Shown " + std::to_string(level), farm.turntable, false);
    hud.animalContainer = Handle<SceneObject>(&container);
}

void BuildHud(Scene& scene, const FarmRecipes& recipes, TestFarm& farm) {
    // Inactive until every handle below is set; activating it earlier would let the manager run
    // with empty handles.
    SceneObject& object = scene.CreateObject("Hud", nullptr, false);
    object.AddComponent<UiCanvas>(Vector2{1080, 1920}, 0.5f);
    InGameUiManager& hud = object.AddComponent<InGameUiManager>();
    BuildSpawnButton(scene, object, hud, farm);
    BuildShopAndShowcase(scene, object, recipes, hud, farm);
    farm.woodIcon = &scene.CreateObject("WoodIcon", &object).AddComponent<UiRect>();
    hud.woodIcon = Handle<UiRect>(farm.woodIcon);
    hud.woodIconRectTransform = Handle<UiRect>(farm.woodIcon);
    farm.coinCount = &scene.CreateObject("CoinCount", &object).AddComponent<UiText>();
    farm.woodCount = &scene.CreateObject("WoodCount", &object).AddComponent<UiText>();
    farm.animalCount = &scene.CreateObject("AnimalCount", &object).AddComponent<UiText>();
    hud.coinText = Handle<UiText>(farm.coinCount);
    hud.woodTest = Handle<UiText>(farm.woodCount);
    hud.animalCountText = Handle<UiText>(farm.animalCount);
    object.SetActive(true);
    farm.hud = &hud;
}

void BuildPipe(Scene& scene, Vector3 position, TestFarm& farm) {
    SceneObject& object = scene.CreateObject("Pipe", nullptr, false);
    object.SetPosition(position);
    object.AddComponent<MeshRenderer>(MakeCubeMesh(0.5f, Color::White()), nullptr);
    BulgeModifier& bulge = object.AddComponent<BulgeModifier>();
    PipeAnim& pipe = object.AddComponent<PipeAnim>();
    // The animation reaches the bulge through this handle, so the modifier is added first. Both
    // sit on the same object.
    pipe.buldge = Handle<BulgeModifier>(&bulge);
    pipe.dur = 0.4f;
    pipe.offsetAmountMinMax = {0, 0.6f};
    object.SetActive(true);
    farm.pipe = &pipe;
    farm.bulge = &bulge;
}

}  // namespace

// The result holds plain pointers into the scene and is valid only while that scene lives. Parts
// that were not asked for stay null.
TestFarm BuildTestFarm(Scene& scene, const FarmRecipes& recipes, const TestFarmOptions& options) {
    TestFarm farm;
    farm.scene = &scene;
    BuildCamera(scene, options.camera, farm);
    if (options.dragPlane) BuildDragPlane(scene, farm);
    BuildTiles(scene, options, farm);
    BuildManagers(scene, recipes, options, farm);
    if (options.hud) BuildHud(scene, recipes, farm);
    if (options.pipe) BuildPipe(scene, options.pipePosition, farm);
    return farm;
}

// The bytes climb in steps of 0x10 from index + 1: index 0 starts 0x01, 0x11, 0x21 and index 1
// starts 0x02, 0x12, 0x22. The cast wraps at 256, so indices 256 apart would share an identity.
Guid PieceGuid(int index) {
    Guid guid;
    for (size_t i = 0; i < guid.bytes.size(); ++i) guid.bytes[i] = static_cast<uint8_t>(0x10 * (i % 16) + index + 1);
    return guid;
}

// Needs the merge manager and a valid tile index, neither of which is checked. `tile` only says
// which tile the animal belongs to; `at` is passed as given and is not derived from the tile.
MergeAnimal& TestFarm::PlaceAnimal(int level, Vector3 at, size_t tile) const {
    mergeManager->currentAnimals += 1;
    return *mergeManager->SpawnAnimal(level, tiles[tile], at, 0);
}

std::vector<MergeAnimal*> TestFarm::LiveAnimals() const {
    std::vector<MergeAnimal*> live;
    for (const auto& h : mergeManager->spawnedAnimals)
        if (h) live.push_back(h.Get());
    return live;
}

Vector2 TestFarm::ScreenPointOf(Vector3 point) const {
    const Vector3 screen = camera->WorldToScreenPoint(point);
    return {screen.x, screen.y};
}

// The collider's centre is in the animal's local units, so it is scaled first: a centre 0.5 up at
// scale 2 lies 1 unit above the position. The y scale serves for all three axes, which fits evenly
// scaled animals. Without a collider the object's own position is used.
Vector2 TestFarm::ScreenPointOf(const MergeAnimal& animal) const {
    const BoxCollider* body = animal.GetComponent<BoxCollider>();
    const Vector3 centre = body ? body->center : Vector3::Zero();
    return ScreenPointOf(animal.Object().Position() + centre * animal.Object().LocalScale().y);
}

}  // namespace mf::test
