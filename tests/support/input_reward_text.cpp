/*
 * Fills in a template that builds a floating reward text: label, particle system and controller on
 * one root object. The build function runs for each new object, while the sprite atlas is made
 * once here and shared by all of them.
 */
#include "support/input_reward_text.h"

#include "platform/particle_system.h"
#include "platform/scene_object.h"
#include "platform/text_label.h"
#include "presentation/text_particle_controller.h"

namespace mf::test {

RewardTextTemplate::RewardTextTemplate() : sprites(std::make_shared<SpriteAtlas>(128)) {
    // Added first and so sprite 0, the one that the tag <sprite=0> in the reward text names.
    sprites->Add("coin", 32, 32, sprite_paint::Coin());
    recipe.name = "reward text";
    recipe.build = [this](SceneObject& root) {
        TextLabel& label = root.AddComponent<TextLabel>();
        label.SetSpriteSet(sprites);

        ParticleSystem& particles = root.AddComponent<ParticleSystem>();
        particles.main.duration = 1;
        particles.main.looping = false;
        particles.main.startLifetime = kLifetime;
        particles.main.startSpeed = kSpeed;
        particles.emission.rateOverTime = 0;
        // One burst at time 0 with one particle; with a rate of 0 and no looping, a flight never
        // shows a second.
        particles.emission.bursts.assign(1, ParticleBurst(0, 1));
        particles.shape.shapeType = ParticleShapeType::Mesh;  // from the origin, along the shape's forward
        particles.shape.rotation = Vector3(-90, 0, 0);        // which points up
        particles.velocityLimit.enabled = true;
        // The start speed of 2 is above this limit of 1, so the text leaves fast and is slowed as
        // it rises.
        particles.velocityLimit.limit = kSpeedLimit;
        particles.velocityLimit.dampen = kDampen;
        particles.colorOverLifetime.enabled = true;
        particles.colorOverLifetime.gradient = ColorGradient::Fade(Color::White(), 1, 0);
        particles.renderer.renderMode = ParticleRenderMode::Mesh;

        TextParticleController& controller = root.AddComponent<TextParticleController>();
        controller.textLabel = &label;
        controller.textParticleSystem = &particles;
        controller.spriteMat = sprites->GetMaterial();
    };
}

}  // namespace mf::test
