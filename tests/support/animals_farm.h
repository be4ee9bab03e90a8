#pragma once
// A small farm for the animal tests and the farm benchmark: a camera looking down at one or more
// animal tiles, the drag plane, and the managers an animal talks to (roster, tiles, input,
// inventory, haptics gate), with a catalogue of animal templates and their effects.
//
// The catalogue outlives the worlds built on it, so a restart over the same store rebuilds the
// same farm from the same templates. Header-only, so the benchmarks use it without the test
// support library.
#include <memory>
#include <string>
#include <vector>

#include "animals/animal_ai.h"
#include "animals/animal_box_container.h"
#include "animals/merge_animal.h"
#include "animals/merge_manager.h"
#include "economy/inventory_manager.h"
#include "economy/resource_data.h"
#include "input/input_manager.h"
#include "land/tile.h"
#include "land/tile_manager.h"
#include "platform/animator.h"
#include "platform/camera.h"
#include "platform/collider.h"
#include "platform/game_world.h"
#include "platform/layers.h"
#include "platform/mesh.h"
#include "platform/nav_agent.h"
#include "platform/particle_system.h"
#include "platform/renderers.h"
#include "platform/scene.h"
#include "platform/template.h"
#include "platform/text_label.h"
#include "presentation/text_particle_controller.h"
#include "presentation/vibration_manager.h"

namespace mf::test {

struct AnimalsLayers {
    int animal = Layers::Register("Animal");
    int animalPlane = Layers::Register("AnimalPlane");
    int box = Layers::Register("Box");
    int tree = Layers::Register("Tree");
};

// Tuning of the test animals.
struct AnimalsTuning {
    float walkSpeed = 1.0f;  // 0 keeps every animal where it was placed
    float stoppingDistance = 0.05f;
    float rumbleInterval = 0.1f;
};

class AnimalsCatalogue {
public:
    static constexpr float kAnimalScale = 0.8f;
    static constexpr float kColliderSize = 0.6f;
    // The floating text's own turn, towards the camera.
    static inline const Quaternion kFarmTextTurn = Quaternion::Euler(35, 0, 0);

    explicit AnimalsCatalogue(int levels = 4, AnimalsTuning tuning = {}) : tuning_(tuning) {
        for (int level = 0; level < levels; ++level) animals.push_back(MakeAnimal(level));
        highlight = {"Highlight", [](SceneObject&) {}};
        mergeBurst = {"Merge burst", [](SceneObject&) {}};
        mergeTrail = {"Merge trail", [](SceneObject&) {}};
        box = {"Box", [this](SceneObject& root) {
                   root.SetLayer(layers_.box);
                   auto& collider = root.AddComponent<BoxCollider>();
                   collider.size = Vector3::One() * 0.5f;
                   collider.center = {0, 0.25f, 0};
                   root.AddComponent<AnimalBoxContainer>();
               }};
        farmText = {"Farm text", [](SceneObject& root) {
                        root.SetLocalRotation(kFarmTextTurn);
                        auto& label = root.AddComponent<TextLabel>();
                        // One text particle that rises and slows, as a floating reward does.
                        auto& particles = root.AddComponent<ParticleSystem>();
                        particles.main.duration = 1.25f;
                        particles.main.looping = false;
                        particles.main.startLifetime = 1.2f;
                        particles.main.startSpeed = 1.5f;
                        particles.emission.rateOverTime = 0;
                        particles.emission.bursts.assign(1, ParticleBurst(0, 1));
                        particles.velocityLimit.enabled = true;
                        particles.velocityLimit.limit = 0.5f;
                        particles.velocityLimit.dampen = 0.1f;
                        auto& text = root.AddComponent<TextParticleController>();
                        text.textLabel = Handle<TextLabel>(&label);
                        text.textParticleSystem = Handle<ParticleSystem>(&particles);
                    }};
    }
    AnimalsCatalogue(const AnimalsCatalogue&) = delete;
    AnimalsCatalogue& operator=(const AnimalsCatalogue&) = delete;

    const AnimalsLayers& Layer() const { return layers_; }
    const AnimalsTuning& Tuning() const { return tuning_; }
    std::vector<const Template*> Database() const {
        std::vector<const Template*> database;
        for (const auto& t : animals) database.push_back(t.get());
        return database;
    }

    std::vector<std::unique_ptr<Template>> animals;
    Template highlight;
    Template mergeBurst;
    Template mergeTrail;
    Template farmText;
    Template box;
    ResourceData coins{ResourceType::Coins};
    ResourceData wood{ResourceType::Wood};

private:
    std::unique_ptr<Template> MakeAnimal(int level) {
        const std::string name = "Animal " + std::to_string(level);
        return std::make_unique<Template>(Template{name, [this, name](SceneObject& root) {
                                                       root.SetName(name);
                                                       root.SetLayer(layers_.animal);
                                                       root.SetLocalScale(Vector3::One() * kAnimalScale);
                                                       auto& collider = root.AddComponent<BoxCollider>();
                                                       collider.size = Vector3::One() * kColliderSize;
                                                       collider.center = {0, kColliderSize / 2, 0};
                                                       auto& agent = root.AddComponent<NavAgent>();
                                                       agent.speed = tuning_.walkSpeed;
                                                       agent.stoppingDistance = tuning_.stoppingDistance;
                                                       root.AddComponent<AnimalAI>();
                                                       auto& animal = root.AddComponent<MergeAnimal>();
                                                       animal.farmVfx = &farmText;
                                                       animal.mergeVfx = &mergeBurst;
                                                       animal.mergeVfxTrail = &mergeTrail;
                                                       SceneObject& model =
                                                           root.GetScene().CreateObject(name + " model", &root);
                                                       model.AddComponent<MeshRenderer>(mesh_, MakeToonMaterial(name));
                                                       auto& animator = model.AddComponent<Animator>();
                                                       animator.AddBool("Moving");
                                                       animator.AddTrigger("Farm");
                                                   }});
    }

    AnimalsLayers layers_;
    AnimalsTuning tuning_;
    std::shared_ptr<Mesh> mesh_ = std::make_shared<Mesh>();
};

struct AnimalsFarmPlan {
    std::vector<Vector3> tileCentres{Vector3::Zero()};
    float tileHalfSize = 3;
    int capacityPerTile = 20;
};

class AnimalsFarm {
public:
    static constexpr Vector3 kCameraPosition{0, 10, -4};

    AnimalsFarm(GameWorld& world_, AnimalsCatalogue& catalogue_, const AnimalsFarmPlan& plan = {})
        : world(world_), catalogue(catalogue_) {
        Scene& scene = world.GetScene();
        const AnimalsLayers& layer = catalogue.Layer();

        cameraObject = &scene.CreateObject("Camera");
        cameraObject->SetPosition(kCameraPosition);
        cameraObject->LookAt(Vector3::Zero());
        camera = &cameraObject->AddComponent<Camera>();

        SceneObject& plane = scene.CreateObject("Drag plane");
        plane.SetLayer(layer.animalPlane);
        plane.AddComponent<BoxCollider>().size = {80, 0.02f, 80};

        SceneObject& inventoryObject = scene.CreateObject("Inventory", nullptr, false);
        inventory = &inventoryObject.AddComponent<InventoryManager>();
        inventory->availableResources = {&catalogue.coins, &catalogue.wood};
        inventoryObject.SetActive(true);

        for (size_t i = 0; i < plan.tileCentres.size(); ++i) {
            SceneObject& tileObject = scene.CreateObject("Tile " + std::to_string(i), nullptr, false);
            tileObject.SetPosition(plan.tileCentres[i]);
            Tile& tile = tileObject.AddComponent<Tile>();
            tile.isUnlocked = true;
            tile.tileType = TileType::Animal;
            tile.tileAnimalCapacity = plan.capacityPerTile;
            tile.tileBounds = Bounds{Vector3::Zero(), Vector3{plan.tileHalfSize, 0.1f, plan.tileHalfSize}};
            tileObject.SetActive(true);
            tiles.push_back(&tile);
        }

        SceneObject& tilesObject = scene.CreateObject("Tile manager", nullptr, false);
        tileManager = &tilesObject.AddComponent<TileManager>();
        tileManager->tiles = tiles;
        tilesObject.SetActive(true);

        SceneObject& rosterObject = scene.CreateObject("Merge manager", nullptr, false);
        roster = &rosterObject.AddComponent<MergeManager>();
        roster->animalDatabase = catalogue.Database();
        roster->highLightVFX = &catalogue.highlight;
        rosterObject.SetActive(true);

        SceneObject& inputObject = scene.CreateObject("Input", nullptr, false);
        input = &inputObject.AddComponent<InputManager>();
        input->camBounds = {200, 0, 200};
        input->interactableMask = LayerMask::Of(layer.animal) | LayerMask::Of(layer.box);
        input->animalMask = LayerMask::Of(layer.animal);
        input->animalPlaneMask = LayerMask::Of(layer.animalPlane);
        input->boxMask = LayerMask::Of(layer.box);
        input->treeMask = LayerMask::Of(layer.tree);
        input->cameraTransform = Handle<SceneObject>(cameraObject);
        input->cam = Handle<Camera>(camera);
        inputObject.SetActive(true);

        SceneObject& hapticsObject = scene.CreateObject("Vibration", nullptr, false);
        vibration = &hapticsObject.AddComponent<VibrationManager>();
        vibration->rumbleInterval = catalogue.Tuning().rumbleInterval;
        hapticsObject.SetActive(true);
    }

    // An animal as a popped box makes it: spawned through the roster, already counted in the farm's
    // occupancy by its box. It grows in over the next 0.35 s.
    MergeAnimal& Spawn(int level, Vector3 at, size_t tile = 0) {
        roster->currentAnimals += 1;
        return *roster->SpawnAnimal(level, tiles[tile], at, 0);
    }

    // Where the camera sees a world point, in pixels.
    Vector2 ScreenPointOf(Vector3 point) const {
        const Vector3 screen = camera->WorldToScreenPoint(point);
        return {screen.x, screen.y};
    }
    // The middle of an animal's body on screen.
    Vector2 ScreenPointOf(const MergeAnimal& animal) const {
        const Vector3 body = animal.Object().Position() +
                             Vector3{0, AnimalsCatalogue::kColliderSize / 2, 0} * animal.Object().LocalScale().y;
        return ScreenPointOf(body);
    }

    std::vector<MergeAnimal*> LiveAnimals() const {
        std::vector<MergeAnimal*> live;
        for (const auto& h : roster->spawnedAnimals)
            if (h) live.push_back(h.Get());
        return live;
    }

    GameWorld& world;
    AnimalsCatalogue& catalogue;
    SceneObject* cameraObject = nullptr;
    Camera* camera = nullptr;
    InventoryManager* inventory = nullptr;
    std::vector<Tile*> tiles;
    TileManager* tileManager = nullptr;
    MergeManager* roster = nullptr;
    InputManager* input = nullptr;
    VibrationManager* vibration = nullptr;
};

}  // namespace mf::test
