#pragma once
// A floating reward text template as the farm's animals and buildings use it: a text label with
// the coin as sprite 0, a particle system that sends one text particle up while it fades, and the
// controller that ties them together.
#include <memory>

#include "platform/sprite_atlas.h"
#include "platform/template.h"

namespace mf::test {

struct RewardTextTemplate {
    static constexpr float kLifetime = 1.2f;
    static constexpr float kSpeed = 2;  // units per second, straight up
    static constexpr float kSpeedLimit = 1;
    static constexpr float kDampen = 0.1f;

    RewardTextTemplate();
    // The recipe refers back to this object.
    RewardTextTemplate(const RewardTextTemplate&) = delete;
    RewardTextTemplate& operator=(const RewardTextTemplate&) = delete;

    std::shared_ptr<SpriteAtlas> sprites;  // sprite 0 is the coin
    Template recipe;
};

}  // namespace mf::test
