#include "farm/farm_buildings.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "farm/farm_effects.h"
#include "farm/farm_icons.h"
#include "farm/farm_layout.h"
#include "land/idle_building.h"
#include "land/tile.h"
#include "land/unlockable_tile.h"
#include "platform/renderers.h"
#include "platform/scene.h"
#include "platform/voxel_mesh.h"
#include "presentation/chunk_reveal.h"
#include "presentation/chunk_sorter.h"

namespace mf {
namespace {

namespace tuning = farm_tuning;

// A building is a small grid of blocks: cells of this edge, four by four on the plot's paving.
constexpr float kCell = 0.28f;
constexpr float kBlockEdge = kCell * 0.96f;  // a hair apart, so the blocks read as blocks
constexpr float kPavingTop = 0.045f;
constexpr float kTextClearance = 0.15f;

struct BlockColour {
    char key;
    Color color;
};

// One layer per string group, from the ground up; each layer's rows run from the front (towards
// the camera) to the back, each row from left to right. '.' is empty.
struct BuildingPlan {
    std::string_view name;
    std::vector<BlockColour> palette;
    std::vector<std::vector<std::string_view>> layers;
};

BuildingPlan SawmillPlan() {
    return {"Sawmill",
            {{'W', Color::Hex(0x9C6B3C)},
             {'w', Color::Hex(0x7E5330)},
             {'D', Color::Hex(0x4E3219)},
             {'S', Color::Hex(0xC9D1D8)},
             {'R', Color::Hex(0xC8452F)},
             {'r', Color::Hex(0x9E3323)}},
            {{"WDDW", "W..W", "W..W", "WWWW"},
             {"wSSw", "w..w", "w..w", "wwww"},
             {"RRRR", "RRRR", "RRRR", "RRRR"},
             {"....", "rrrr", "rrrr", "...."}}};
}

BuildingPlan BankPlan() {
    return {"Bank",
            {{'C', Color::Hex(0xF3E3C3)},
             {'c', Color::Hex(0xE2CFA6)},
             {'D', Color::Hex(0x6B4423)},
             {'G', Color::Hex(0xF5C542)},
             {'B', Color::Hex(0x3B7DD8)}},
            {{"CDDC", "C..C", "C..C", "CCCC"},
             {"cGGc", "c..c", "c..c", "cccc"},
             {"BBBB", "BBBB", "BBBB", "BBBB"},
             {"....", ".GG.", ".GG.", "...."}}};
}

BuildingPlan PlanFor(ResourceType resource) { return resource == ResourceType::Wood ? SawmillPlan() : BankPlan(); }

float PlanHeight(const BuildingPlan& plan) { return kPavingTop + kCell * static_cast<float>(plan.layers.size()); }

// One block per filled cell, all under `model`, each with the shared block mesh of its colour.
void AddBlocks(Scene& scene, SceneObject& model, const BuildingPlan& plan) {
    const MaterialRef material = MakeToonMaterial(std::string(plan.name));
    std::map<char, std::shared_ptr<Mesh>> meshes;
    for (const BlockColour& colour : plan.palette)
        meshes[colour.key] = VoxelMeshBuilder().AddCube({}, kBlockEdge, colour.color).BuildShared("building block");
    int index = 0;
    for (size_t y = 0; y < plan.layers.size(); ++y) {
        const std::vector<std::string_view>& rows = plan.layers[y];
        for (size_t row = 0; row < rows.size(); ++row)
            for (size_t column = 0; column < rows[row].size(); ++column) {
                const auto mesh = meshes.find(rows[row][column]);
                if (mesh == meshes.end()) continue;
                SceneObject& block = scene.CreateObject("Block " + std::to_string(index++), &model);
                const float half = (static_cast<float>(rows[row].size()) - 1) * 0.5f;
                const float depth = (static_cast<float>(rows.size()) - 1) * 0.5f;
                block.SetLocalPosition({(static_cast<float>(column) - half) * kCell,
                                        kPavingTop + (static_cast<float>(y) + 0.5f) * kCell,
                                        (static_cast<float>(row) - depth) * kCell});
                block.AddComponent<MeshRenderer>(mesh->second, material);
            }
    }
}

// The blocks go into their reveal order and are shown whole: the reveal runs only when the plot
// is bought while the game is played.
void SortAndShow(ChunkSorter& sorter) {
    sorter.order = tuning::kBuildingRevealOrder;
    sorter.Recalculate();
    sorter.toggleView = true;
    sorter.ToggleAll();
    sorter.toggleView = false;
}

IdleBuilding& AddBuilding(Scene& scene, Tile& tile, const tuning::BuildingTuning& kind, const Template& payoutText) {
    const BuildingPlan plan = PlanFor(kind.resource);
    // Inactive while its parts are set, so the building starts with its tuning.
    SceneObject& root = scene.CreateObject(std::string(plan.name), &tile.Object(), false);
    SceneObject& model = scene.CreateObject("Model", &root);
    AddBlocks(scene, model, plan);
    ChunkSorter& sorter = model.AddComponent<ChunkSorter>();
    SortAndShow(sorter);
    ChunkReveal& reveal = model.AddComponent<ChunkReveal>();
    reveal.sorter = Handle<ChunkSorter>(&sorter);
    reveal.secondsBetweenChunks = tuning::kBuildingRevealSecondsPerBlock;
    if (UnlockableTile* piece = tile.OwningPiece()) piece->OnTileUnlocked.Add(&reveal, &ChunkReveal::Reveal);

    IdleBuilding& building = root.AddComponent<IdleBuilding>();
    building.resourceType = kind.resource;
    building.farmInterval = kind.farmInterval;
    building.rewardAmount = kind.rewardAmount;
    building.farmVfx = &payoutText;
    root.SetActive(true);
    return building;
}

}  // namespace

void BuildFarmBuildings(Scene& scene, const farm_layout::FarmLand& land, const farm_icons::FarmIcons& icons,
                        Quaternion textFacing, FarmBuildings& into) {
    size_t next = 0;
    for (Tile* tile : land.tiles) {
        if (tile->tileType != TileType::Building || next == tuning::kBuildings.size()) continue;
        const tuning::BuildingTuning& kind = tuning::kBuildings[next];
        const auto& iconSet = kind.resource == ResourceType::Wood ? icons.woodSet : icons.coinSet;
        // The building lends its text a start 0.75 over its model; the text lifts itself the rest
        // of the way to just over the roof.
        const float overModel =
            PlanHeight(PlanFor(kind.resource)) + kTextClearance - IdleBuilding::kTextHeightOverModel;
        into.payoutTexts[next] = farm_effects::RewardText(textFacing, iconSet, overModel);
        into.buildings.push_back(&AddBuilding(scene, *tile, kind, into.payoutTexts[next]));
        ++next;
    }
}

}  // namespace mf
