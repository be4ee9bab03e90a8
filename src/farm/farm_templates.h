#pragma once
// The recipes the default farm instantiates: one animal per merge level, the box a new animal
// arrives in, the merge candidate's marker, and the short-lived effects (smoke puff, box burst,
// merge burst and trail, floating reward text).
//
// The recipes point at one another (an animal at its effects, the box at its burst) and the scene's
// components point at them, so they stay where they were made: the farm keeps them for as long as
// its scene lives.
#include <memory>
#include <vector>

#include "platform/material.h"
#include "platform/mesh.h"
#include "platform/quaternion.h"
#include "platform/template.h"

namespace mf {

class SpriteAtlas;

struct FarmTemplates {
    std::vector<Template> animals;  // index = merge level
    Template box;
    Template boxPop;
    Template smoke;
    Template highlight;
    Template mergeBurst;
    Template mergeTrail;
    std::vector<Template> rewardTexts;  // index = merge level: each rises from over its animal's head

    // The looks the recipes share: one mesh per level, one toon material for every animal.
    std::vector<std::shared_ptr<Mesh>> animalMeshes;
    MaterialRef animalMaterial;

    // `textFacing` turns the floating text towards the camera; `coinSet` draws its coin.
    FarmTemplates(Quaternion textFacing, std::shared_ptr<SpriteAtlas> coinSet);
    FarmTemplates(const FarmTemplates&) = delete;
    FarmTemplates& operator=(const FarmTemplates&) = delete;
};

}  // namespace mf
