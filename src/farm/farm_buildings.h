#pragma once
// The idle buildings of the default farm: a sawmill and a bank, each a model of blocks standing on
// a building plot's paving. A building pays from the moment its plot's tile is part of the farm; a
// plot bought during play builds its building up block by block as the tile grows in, one bought
// in an earlier session stands there whole.
#include <array>
#include <vector>

#include "farm/farm_tuning.h"
#include "platform/quaternion.h"
#include "platform/template.h"

namespace mf {

class IdleBuilding;
class Scene;

namespace farm_icons {
struct FarmIcons;
}
namespace farm_layout {
struct FarmLand;
}

struct FarmBuildings {
    // In the order their plots are offered.
    std::vector<IdleBuilding*> buildings;
    // Each building's floating payout text, rising over its roof with its resource's icon.
    std::array<Template, farm_tuning::kBuildings.size()> payoutTexts;
};

// Puts a building on every building plot of `land`, into `into` (its templates must not move).
void BuildFarmBuildings(Scene& scene, const farm_layout::FarmLand& land, const farm_icons::FarmIcons& icons,
                        Quaternion textFacing, FarmBuildings& into);

}  // namespace mf
