#pragma once
// The farm's sprite sets, painted in code when the farm is built.
//
// Inline text sprites are numbered per set, and the texts of the game always ask for sprite 0:
// the coin in coin texts (counter, floating reward), the log in wood texts (land prices). So the
// coin and the log each head a set of their own; the HUD's other pictures follow the coin.
#include <memory>
#include <vector>

#include "platform/sprite_atlas.h"
#include "platform/voxel_mesh.h"

namespace mf::farm_icons {

// Names of the sprites of the coin set after the coin itself.
inline constexpr const char* kCoin = "coin";
inline constexpr const char* kPanel = "panel";
inline constexpr const char* kCard = "card";
// The dashed rim of the price square takes this share of the square's half-side; the price stands
// inside it.
inline constexpr float kPriceSquareRim = 0.07f;
inline constexpr const char* kDisc = "disc";
inline constexpr const char* kBox = "box";
inline constexpr const char* kShop = "shop";
inline constexpr const char* kPriceSquare = "price square";
inline constexpr const char* kLog = "log";
// Of the tutorial's set.
inline constexpr const char* kHand = "hand";
inline constexpr const char* kRing = "ring";

struct FarmIcons {
    std::shared_ptr<SpriteAtlas> coinSet;      // sprite 0: the coin; then the HUD's pictures
    std::shared_ptr<SpriteAtlas> woodSet;      // sprite 0: the log
    std::shared_ptr<SpriteAtlas> animalSet;    // sprite i: the animal of level i
    std::shared_ptr<SpriteAtlas> tutorialSet;  // the pointing hand and the highlight ring
};

// Painted once per program: every farm shares the same pictures.
const FarmIcons& SharedFarmIcons();

// Paints a blocky model as seen from the front, a little from the right and above, with flat
// toon-like shading and a dark rim around its silhouette, fitted into the canvas.
SpritePainter VoxelPortrait(std::vector<VoxelBox> boxes);

}  // namespace mf::farm_icons
