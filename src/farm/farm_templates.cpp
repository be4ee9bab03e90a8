#include "farm/farm_templates.h"

#include <algorithm>
#include <string>

#include "animals/animal_ai.h"
#include "animals/animal_box_container.h"
#include "animals/merge_animal.h"
#include "farm/candidate_ring.h"
#include "farm/farm_animal_models.h"
#include "farm/farm_effects.h"
#include "farm/farm_layers.h"
#include "farm/farm_models.h"
#include "farm/farm_tuning.h"
#include "platform/animator.h"
#include "platform/collider.h"
#include "platform/nav_agent.h"
#include "platform/nav_obstacle.h"
#include "platform/renderers.h"
#include "platform/scene.h"

namespace mf {
namespace {

namespace tuning = farm_tuning;

MaterialRef MakeAnimalMaterial() {
    // The outline look of a merge candidate is a warm, thick rim that reads against the grass.
    MaterialRef material = MakeToonMaterial("animal");
    material->outlineColor = Color::Hex(0xFFF27A);
    material->outlineWidth = 0.03f;
    return material;
}

// The touch box of an animal: its model, grown by a fingertip's reach on every side. It reaches
// under the ground too (the ground takes no touches), so a touch just in front of the feet, whose
// ray meets the ground before the box's front, still finds the animal.
void AddTouchBox(SceneObject& root, const Mesh& mesh, float modelScale) {
    const Bounds bounds = mesh.GetBounds();
    const Vector3 size = bounds.Size() * modelScale + Vector3::One() * (2 * tuning::kTouchReach);
    BoxCollider& touch = root.AddComponent<BoxCollider>();
    touch.size = size;
    touch.center = bounds.center * modelScale;
}

void AddWalking(SceneObject& root, int level, const Mesh& mesh, float modelScale) {
    NavAgent& agent = root.AddComponent<NavAgent>();
    const Vector3 size = mesh.GetBounds().Size() * modelScale;
    agent.SetRadius(tuning::kFootprintShare * 0.25f * (size.x + size.z));
    agent.speed = tuning::kWalkSpeed + tuning::kWalkSpeedPerLevel * static_cast<float>(level);
    agent.acceleration = tuning::kWalkAcceleration;
    agent.stoppingDistance = tuning::kStoppingDistance;
    // A merged animal appears where the pair met, lifted off the ground, and its wander targets
    // are taken at a multiple of its height: the agent reaches down far enough to find the ground.
    agent.searchExtents = tuning::kWalkSearchExtents;
    root.AddComponent<AnimalAI>();
}

void AddModel(SceneObject& root, std::shared_ptr<Mesh> mesh, MaterialRef material, float modelScale) {
    SceneObject& model = root.GetScene().CreateObject("Model", &root);
    model.SetLocalScale(Vector3::One() * modelScale);
    model.AddComponent<MeshRenderer>(std::move(mesh), std::move(material));
    Animator& animator = model.AddComponent<Animator>();
    animator.AddBool(AnimalAI::kMovingParameter);
    animator.AddTrigger("Farm");
    animator.bobHeight = tuning::kBobHeight;
    animator.stepsPerSecond = tuning::kStepsPerSecond;
    animator.hopHeight = tuning::kHopHeight;
}

}  // namespace

FarmTemplates::FarmTemplates(Quaternion textFacing, std::shared_ptr<SpriteAtlas> coinSet)
    : animalMaterial(MakeAnimalMaterial()) {
    const FarmLayers& layers = FarmLayers::Get();
    smoke = farm_effects::SmokePuff();
    boxPop = farm_effects::BoxPop();
    mergeBurst = farm_effects::MergeBurst();
    mergeTrail = farm_effects::MergeTrail();

    // Sized once: the animals point at these recipes by address.
    const int levels = farm_models::AnimalLevelCount();
    animals.resize(static_cast<size_t>(levels));
    rewardTexts.resize(static_cast<size_t>(levels));
    for (int level = 0; level < levels; ++level) {
        std::shared_ptr<Mesh> mesh = farm_models::AnimalMesh(level);
        animalMeshes.push_back(mesh);
        const std::string name(farm_models::AnimalName(level));
        const float modelScale = tuning::ModelScaleOfLevel(level);
        const float headHeight = mesh->GetBounds().Max().y * modelScale;
        rewardTexts[static_cast<size_t>(level)] =
            farm_effects::RewardText(textFacing, coinSet, headHeight + tuning::kRewardTextClearance);
        const Template* rewardText = &rewardTexts[static_cast<size_t>(level)];
        animals[static_cast<size_t>(level)] = {
            name, [this, mesh, name, level, modelScale, layers, rewardText](SceneObject& root) {
                root.SetName(name);
                root.SetLayer(layers.animal);
                AddTouchBox(root, *mesh, modelScale);
                AddWalking(root, level, *mesh, modelScale);
                MergeAnimal& animal = root.AddComponent<MergeAnimal>();
                animal.farmVfx = rewardText;
                animal.mergeVfx = &mergeBurst;
                animal.mergeVfxTrail = &mergeTrail;
                AddModel(root, mesh, animalMaterial, modelScale);
            }};
    }

    std::shared_ptr<Mesh> boxMesh = farm_models::AnimalBoxMesh(tuning::kBoxEdge, tuning::kBoxRestHeight);
    box = {"Animal Box", [this, boxMesh, layers](SceneObject& root) {
               root.SetLayer(layers.box);
               BoxCollider& touch = root.AddComponent<BoxCollider>();
               touch.size = Vector3::One() * (tuning::kBoxEdge + 2 * tuning::kTouchReach);
               touch.center = {0, touch.size.y * 0.5f - tuning::kBoxRestHeight, 0};
               root.AddComponent<AnimalBoxContainer>().boxPopVFX = &boxPop;
               // Animals keep clear of an unopened box, so it stays in reach of a finger.
               NavObstacle& clearing = root.AddComponent<NavObstacle>();
               clearing.radius = tuning::kBoxEdge * tuning::kBoxClearance;
               clearing.stretch = {0, 0, -tuning::kBoxSightLine};
               SceneObject& model = root.GetScene().CreateObject("Model", &root);
               model.AddComponent<MeshRenderer>(boxMesh, MakeToonMaterial("box"));
           }};

    std::shared_ptr<Mesh> ringMesh = farm_models::CandidateRingMesh();
    highlight = {"Candidate Ring", [ringMesh](SceneObject& root) {
                     root.AddComponent<CandidateRing>();
                     SceneObject& ring = root.GetScene().CreateObject("Ring", &root);
                     ring.AddComponent<MeshRenderer>(ringMesh, MakeUnlitMaterial("candidate ring"));
                 }};
}

}  // namespace mf
