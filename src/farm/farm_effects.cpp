#include "farm/farm_effects.h"

#include "farm/farm_tuning.h"
#include "farm/reward_text_lanes.h"
#include "platform/particle_system.h"
#include "platform/renderers.h"
#include "platform/scene.h"
#include "platform/sprite_atlas.h"
#include "platform/text_label.h"
#include "presentation/text_particle_controller.h"

namespace mf::farm_effects {
namespace {

// A one-shot burst: no stream, `count` particles at the start, done after `seconds`.
ParticleSystem& AddBurst(SceneObject& object, int count, float seconds) {
    ParticleSystem& system = object.AddComponent<ParticleSystem>();
    system.main.looping = false;
    system.main.duration = seconds;
    system.main.maxParticles = count;
    system.main.simulationSpace = ParticleSimulationSpace::World;
    system.emission.rateOverTime = 0;
    system.emission.bursts.push_back(ParticleBurst(0, count));
    return system;
}

void FadeOut(ParticleSystem& system, float holdUntil) {
    system.colorOverLifetime.enabled = true;
    system.colorOverLifetime.gradient.AddAlphaKey(0, 1);
    system.colorOverLifetime.gradient.AddAlphaKey(holdUntil, 1);
    system.colorOverLifetime.gradient.AddAlphaKey(1, 0);
}

void PointUp(ParticleSystem& system, ParticleShapeType shape, float radius) {
    system.shape.shapeType = shape;
    system.shape.radius = radius;
    system.shape.rotation = {-90, 0, 0};
}

// Each particle ends its life `endMultiplier` times its starting size.
void GrowTo(ParticleSystem& system, float endMultiplier) {
    system.sizeOverLifetime.enabled = true;
    system.sizeOverLifetime.endMultiplier = endMultiplier;
}

// Speed above `limit` is taken away at the `dampen` rate: the burst slows into a drift.
void LimitSpeed(ParticleSystem& system, float limit, float dampen) {
    system.velocityLimit.enabled = true;
    system.velocityLimit.limit = limit;
    system.velocityLimit.dampen = dampen;
}

}  // namespace

Template SmokePuff() {
    return {"Smoke Puff", [](SceneObject& root) {
                ParticleSystem& dust = AddBurst(root, 6, 0.3f);
                dust.main.startLifetime = FloatRange(0.5f, 0.8f);
                dust.main.startSpeed = FloatRange(0.25f, 0.7f);
                dust.main.startSize = FloatRange(0.14f, 0.26f);
                dust.main.startColor = ColorRange(Color::Hex(0xFFFFFF, 0.9f), Color::Hex(0xF3E6CF, 0.9f));
                dust.main.gravityModifier = -0.03f;
                PointUp(dust, ParticleShapeType::Hemisphere, 0.14f);
                GrowTo(dust, 1.6f);
                FadeOut(dust, 0.3f);
            }};
}

Template BoxPop() {
    return {"Box Pop", [](SceneObject& root) {
                ParticleSystem& confetti = AddBurst(root, 22, 0.5f);
                confetti.main.startLifetime = FloatRange(0.5f, 0.9f);
                confetti.main.startSpeed = FloatRange(1.2f, 2.4f);
                confetti.main.startSize = FloatRange(0.05f, 0.11f);
                confetti.main.startColor = ColorRange(Color::Hex(0xFFD23F), Color::Hex(0xFF4D6D));
                confetti.main.startRotation = FloatRange(0, 360);
                confetti.main.gravityModifier = 0.5f;
                PointUp(confetti, ParticleShapeType::Hemisphere, 0.1f);
                FadeOut(confetti, 0.6f);

                SceneObject& flash = root.GetScene().CreateObject("Flash", &root);
                ParticleSystem& puffs = AddBurst(flash, 7, 0.3f);
                puffs.main.startLifetime = FloatRange(0.3f, 0.5f);
                puffs.main.startSpeed = FloatRange(0.4f, 0.9f);
                puffs.main.startSize = FloatRange(0.2f, 0.34f);
                puffs.main.startColor = ColorRange(Color::Hex(0xFFFFFF, 0.95f));
                PointUp(puffs, ParticleShapeType::Sphere, 0.1f);
                GrowTo(puffs, 1.5f);
                FadeOut(puffs, 0.2f);
            }};
}

Template MergeBurst() {
    return {"Merge Burst", [](SceneObject& root) {
                ParticleSystem& sparkles = AddBurst(root, 26, 0.5f);
                sparkles.main.startLifetime = FloatRange(0.5f, 0.8f);
                sparkles.main.startSpeed = FloatRange(1.4f, 2.6f);
                sparkles.main.startSize = FloatRange(0.06f, 0.14f);
                sparkles.main.startColor = ColorRange(Color::Hex(0xFFF6B0), Color::Hex(0xFFC93C));
                sparkles.main.gravityModifier = 0.25f;
                PointUp(sparkles, ParticleShapeType::Hemisphere, 0.2f);
                LimitSpeed(sparkles, 0.8f, 0.08f);
                FadeOut(sparkles, 0.5f);
            }};
}

Template MergeTrail() {
    return {"Merge Trail", [](SceneObject& root) {
                ParticleSystem& trail = root.AddComponent<ParticleSystem>();
                trail.main.startLifetime = FloatRange(0.25f, 0.4f);
                trail.main.startSpeed = FloatRange(0.05f, 0.3f);
                trail.main.startSize = FloatRange(0.05f, 0.1f);
                trail.main.startColor = ColorRange(Color::Hex(0xFFFFFF), Color::Hex(0xFFE14D));
                trail.main.maxParticles = 48;
                trail.main.simulationSpace = ParticleSimulationSpace::World;
                trail.emission.rateOverTime = 70;
                PointUp(trail, ParticleShapeType::Sphere, 0.15f);
                FadeOut(trail, 0.3f);
            }};
}

Template RewardText(Quaternion facing, std::shared_ptr<SpriteAtlas> coinSet, float startHeight) {
    return {"Reward Text", [facing, coinSet, startHeight](SceneObject& root) {
                // The text and its coin rise from a child lifted over the animal's head and turned
                // to the camera; the pool places the root at the animal's feet.
                SceneObject& text = root.GetScene().CreateObject("Text", &root);
                text.SetLocalPosition({0, startHeight, 0});
                text.SetLocalRotation(facing);
                TextLabel& label = text.AddComponent<TextLabel>();
                label.SetSpriteSet(coinSet);
                label.SetFontSize(farm_tuning::kRewardTextSize);
                label.SetColor(Color::Hex(0xFFFBE6));
                // A dark rim keeps it legible over the light grass, and nothing that stands in
                // front of it (an animal, a tree) cuts the number or its coin.
                label.GetMaterial()->textOutline = farm_tuning::kWorldTextOutline;
                label.GetMaterial()->overModels = true;
                // Seen only as the particle: the renderer the label draws itself with stays hidden.
                text.AddComponent<MeshRenderer>().visible = false;

                ParticleSystem& rise = AddBurst(text, 1, 1.0f);
                rise.main.simulationSpace = ParticleSimulationSpace::Local;
                rise.main.startLifetime = farm_tuning::kRewardTextLifetime;
                rise.main.startSpeed = farm_tuning::kRewardTextSpeed;
                PointUp(rise, ParticleShapeType::Cone, 0);
                rise.shape.angle = 0;  // straight up, no spread
                LimitSpeed(rise, 0.35f, 0.12f);
                FadeOut(rise, 0.65f);
                rise.renderer.renderMode = ParticleRenderMode::Mesh;
                rise.renderer.mesh = label.GetMesh();
                rise.renderer.material = label.GetMaterial();

                // The farming animal looks the text up on the object it takes from the pool.
                TextParticleController& controller = root.AddComponent<TextParticleController>();
                controller.textLabel = Handle<TextLabel>(&label);
                controller.textParticleSystem = Handle<ParticleSystem>(&rise);
                auto icon = std::make_shared<Material>(*coinSet->GetMaterial());
                icon->overModels = true;
                controller.spriteMat = icon;

                RewardTextLanes& lanes = root.AddComponent<RewardTextLanes>();
                lanes.text = Handle<SceneObject>(&text);
                lanes.laneHeight = farm_tuning::kRewardTextSize * 1.1f;
                lanes.riseSeconds = farm_tuning::kRewardTextLifetime;
                // A reward is about as wide as a tile: two closer than that across the view would print
                // over each other in one lane.
                lanes.neighbourWidth = lanes.halfWidth * 2;
                // One a tile further back is seen starting about a lane higher, so it is a neighbour too.
                lanes.neighbourDepth = 1.6f;
            }};
}

}  // namespace mf::farm_effects
