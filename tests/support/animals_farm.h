#pragma once
// The animal tests' and the farm benchmark's recipes: animals that walk, farm and merge, with their
// effects and the box they arrive in, for the small test farm (test_farm.h) laid out as animal tiles.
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
#include "farm/farm_layers.h"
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
#include "support/test_farm.h"

namespace mf::test {

// Tuning of the test animals.
struct AnimalsTuning {
    float walkSpeed = 1.0f;  // 0 keeps every animal where it was placed
    float stoppingDistance = 0.05f;
    // The ground each animal takes up in the scene's crowd; 0 lets them walk through each other.
    float footprint = 0;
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
                   root.SetLayer(FarmLayers::Get().box);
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

    FarmRecipes Recipes() {
        FarmRecipes recipes;
        for (const auto& t : animals) recipes.animals.push_back(t.get());
        recipes.box = &box;
        recipes.highlight = &highlight;
        recipes.resources = {&coins, &wood};
        return recipes;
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
                                                       root.SetLayer(FarmLayers::Get().animal);
                                                       root.SetLocalScale(Vector3::One() * kAnimalScale);
                                                       auto& collider = root.AddComponent<BoxCollider>();
                                                       collider.size = Vector3::One() * kColliderSize;
                                                       collider.center = {0, kColliderSize / 2, 0};
                                                       auto& agent = root.AddComponent<NavAgent>();
                                                       agent.speed = tuning_.walkSpeed;
                                                       agent.stoppingDistance = tuning_.stoppingDistance;
                                                       agent.SetRadius(tuning_.footprint);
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

    AnimalsTuning tuning_;
    std::shared_ptr<Mesh> mesh_ = std::make_shared<Mesh>();
};

// Animal tiles, unlocked from the start, each `size` across and holding `capacity` animals.
inline TestFarmOptions AnimalTiles(std::vector<Vector3> centres = {Vector3::Zero()}, float size = 3,
                                   int capacity = 20) {
    TestFarmOptions options;
    options.tiles.clear();
    for (Vector3 centre : centres) {
        TestTile tile;
        tile.centre = centre;
        tile.capacity = capacity;
        tile.size = {size, 0.1f, size};
        options.tiles.push_back(tile);
    }
    return options;
}

}  // namespace mf::test
