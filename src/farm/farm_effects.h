#pragma once
// The farm's short-lived effects, as particle recipes. Each plays once when its instance is taken
// from the object pool (a system plays whenever it becomes enabled) and is done well before the
// pool takes it back.
#include <memory>

#include "platform/quaternion.h"
#include "platform/template.h"

namespace mf {

class SpriteAtlas;

namespace farm_effects {

// Dust where a delivered box bounces: a few soft puffs that rise and fade within 0.8 s.
Template SmokePuff();
// A box opening: confetti in the box's colours and a white flash.
Template BoxPop();
// Two animals becoming one: golden sparkles bursting upwards.
Template MergeBurst();
// Sparkles left behind by an animal while it merges.
Template MergeTrail();
// "+ <coin> 12": the text rises as a particle drawn with its own mesh, facing the camera, from
// `startHeight` above the animal's feet (just over its head).
Template RewardText(Quaternion facing, std::shared_ptr<SpriteAtlas> coinSet, float startHeight);

}  // namespace farm_effects
}  // namespace mf
