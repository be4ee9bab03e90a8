#pragma once
// Every number a designer tunes on the default farm, in one place. The farm's other files read
// them from here; nothing else in them is a matter of taste.
//
// The aim of the values below is a player's first minutes: the first box within seconds, the first
// merge soon after, a new animal level every half minute or so until the starting tile is full,
// then the first land piece (paid from the wood a new farm starts with) to make room, and from
// there a steady climb that each level's doubling cost in boxes slows down.
#include <array>
#include <cstdint>

#include "economy/incremental_equation.h"
#include "economy/resource_type.h"
#include "math/easing.h"
#include "platform/vector.h"
#include "presentation/chunk_sorter.h"

namespace mf::farm_tuning {

// A progression that takes the two given values at two neighbouring levels and grows by a fixed
// factor per level beyond them: the shape an idle economy wants, and one a designer can read off.
IncrementalEquation Geometric(int firstLevel, float firstValue, float secondValue, float growth);

// ---- Spawn timer -------------------------------------------------------------------------------

// A free chick every five seconds: fast enough that two of the same level meet soon, slow enough
// that a player has time to merge before the farm fills.
inline constexpr float kAnimalCooldown = 5.0f;
// One tap of the spawn button is worth a second, so five eager taps bring the next box at once.
inline constexpr float kReduceInSeconds = 1.0f;
// The first box of a session drops after one second (one tap when the tutorial holds the timer).
inline constexpr float kFirstBoxWaitSeconds = 1.0f;
inline constexpr float kAnimalTimerStart = kAnimalCooldown - kFirstBoxWaitSeconds;

// ---- Land ----------------------------------------------------------------------------------------

// Animals and unopened boxes one animal tile holds. A farm full of one animal of each level can
// merge no more, so this is also how far the starting tile climbs on its own: eight carries a new
// player to level 7 over the first quarter of an hour, by when the first land piece is theirs.
inline constexpr int kAnimalTileCapacity = 8;
// New boxes and animals land anywhere on an animal tile's square, kept this far from its edges at
// the first try so new arrivals do not teeter on the brink.
inline constexpr float kPlacementMargin = 0.35f;
// Trees a tree tile is laid out with (the tree tile's own count field is informative only).
inline constexpr int kTreesPerTreeTile = 2;

// The price of the land piece at index i of the tile list is tileCost(i). The first piece on offer
// (index 2, after the two starting tiles) costs 600 of the 1000 wood a new farm starts with, so it
// is bought in the first minute (the tutorial's land step) with no trees pulled. The second, 1050,
// is the 400 wood left and a few minutes of trees, so a player who pulls trees has two pieces in
// the first quarter of an hour. From then on every piece costs 1.85 times the one before: the
// trees and the idle buildings keep up, but only just, so the last piece is still to buy after
// three and a half hours of keen play and the land stays a goal long after the last animal level.
inline constexpr int kFirstOfferedTileIndex = 2;
inline constexpr float kFirstOfferedTilePrice = 600;
inline constexpr float kSecondOfferedTilePrice = 1050;
inline constexpr float kTilePriceGrowth = 1.85f;

IncrementalEquation TileCostEquation();

// Blocks a land piece is built from: a 5 × 5 floor. A tick pays 2, 3, 4 … blocks and settles
// around a quarter of the price (6 blocks), so a held finger builds a piece in a second and a half.
inline constexpr int kBlocksPerSide = 5;
// The blocks fly in from the middle outwards, so a half-built piece reads as a growing patch rather
// than a stripe.
inline constexpr PosSortOrder kLandPieceRevealOrder = PosSortOrder::ExpandingCircleFromTop;
// The size a block lands with (its resting scale is 0.1).
inline constexpr float kBlockRestingScale = 0.1f;

// ---- Buildings -----------------------------------------------------------------------------------

// The idle buildings on the building plots, in the order the plots are offered. Their pay grows
// by only 15 % per animal level reached (against 2.6 times per level for an animal), so a building
// is a head start on the next goal, never a rival to merging.
struct BuildingTuning {
    ResourceType resource;
    float farmInterval;   // seconds between payouts
    double rewardAmount;  // the payout at animal level 0, before the ±10 % jitter
};
inline constexpr std::array<BuildingTuning, 2> kBuildings{{
    // The sawmill comes with the fifth piece bought, around animal level 9: its 150 × 2.35 wood
    // every 5 s pays for the piece after it (about 10K wood) in two and a half minutes by itself.
    {ResourceType::Wood, 5.0f, 150},
    // The bank comes with the last piece, around level 14: 20K × 3.1 coins every 6 s, about a
    // tenth of what a full farm of animals earns by then.
    {ResourceType::Coins, 6.0f, 20000},
}};
// A building appears layer by layer from the ground up, each layer from the middle outwards, one
// block every 0.04 s: about two seconds for a whole building, while its tile grows in.
inline constexpr PosSortOrder kBuildingRevealOrder = PosSortOrder::ExpandingCircleFromTop;
inline constexpr float kBuildingRevealSecondsPerBlock = 0.04f;

// ---- Animal economy ------------------------------------------------------------------------------

// Coins per farming tick (every 2 s) of an animal of level n, evaluated at n + 1. A chick earns 1;
// every level earns 2.6 times the one below, so merging two animals raises the income by 30 %:
// merging always pays, and the income keeps pace with the doubling cost of each level in boxes.
inline constexpr float kChickReward = 1;
inline constexpr float kRabbitReward = 2.6f;
inline constexpr float kRewardGrowth = 2.6f;
IncrementalEquation RewardEquation();

// The shop's base price of a level, evaluated at level + 1 (each purchase multiplies it by 1.25).
// A chick costs 100 coins, half a minute of what a tile full of chicks earns; every level costs 2.9
// times the one below, steeper than the 2.6 of the income it buys, so buying never outruns
// merging: the shop speeds the climb through the levels (the last of them comes after an hour and
// a half of keen play, not in the first hour) without handing them out.
inline constexpr float kChickPrice = 100;
inline constexpr float kRabbitPrice = 290;
inline constexpr float kPriceGrowth = 2.9f;
IncrementalEquation CostEquation();

// ---- Animals -------------------------------------------------------------------------------------

// Each level's model stands this much larger than the one below, so a level reads by size as well
// as by colour and shape from across the farm: a chick is a third of a unit long, a level-6 cow
// twice that, the last level a whole unit.
inline constexpr float kLevelZeroModelScale = 0.34f;
inline constexpr float kModelScalePerLevel = 0.056f;
inline constexpr float ModelScaleOfLevel(int level) {
    return kLevelZeroModelScale + kModelScalePerLevel * static_cast<float>(level);
}
// Fingers are fat and aim at the middle of what they see: a touch up to this far (in world units,
// about 4 mm on a phone at the starting zoom) beside an animal's or a box's model still lands on it.
// Where two touch boxes overlap the nearer one to the eye wins, as it looks.
inline constexpr float kTouchReach = 0.22f;

// Animals keep apart by a circle of about their own footprint (half their width plus length,
// halved), a little smaller, so neighbours may brush noses and a full tile still has room.
inline constexpr float kFootprintShare = 0.85f;

// Wandering: an unhurried amble that bigger animals walk a little faster.
inline constexpr float kWalkSpeed = 0.45f;
inline constexpr float kWalkSpeedPerLevel = 0.02f;
inline constexpr float kWalkAcceleration = 3.0f;
inline constexpr float kStoppingDistance = 0.05f;
inline constexpr Vector3 kWalkSearchExtents{1.5f, 10.0f, 1.5f};
// The model's walking bob and its farming hop, in the model's own units.
inline constexpr float kBobHeight = 0.05f;
inline constexpr float kStepsPerSecond = 4.0f;
inline constexpr float kHopHeight = 0.18f;

// ---- Box, pipe and effects -----------------------------------------------------------------------

inline constexpr float kBoxEdge = 0.32f;
// Animals keep this many box edges from a box's middle.
inline constexpr float kBoxClearance = 1.0f;
// The camera looks along +z and down, so an animal standing on a box's near side, even well clear of
// it, hides it from every touch: animals also keep off a strip this long from the box towards the
// camera, about as far as the tallest animal's touch box shadows the box.
inline constexpr float kBoxSightLine = 0.6f;
// The box rests 0.073 above its floor spot, so its model's floor sits that far below its origin.
inline constexpr float kBoxRestHeight = 0.073f;

// One swell of the pipe per box: rises and falls within 0.4 s, so it is back at rest before the
// next box, and widens the pipe by half at its peak.
inline constexpr float kPipeSwellSeconds = 0.4f;
inline constexpr Vector2 kPipeSwellAmount{0.0f, 0.5f};
inline constexpr MathU::Ease kPipeSwellEase = MathU::Ease::EaseInOutSine;
// How far along the pipe (mesh units) the swell reaches.
inline constexpr float kPipeSwellExtent = 0.45f;

// Haptics: at most one buzz every 0.1 s, so a burst of pops or ticks is felt as one.
inline constexpr float kRumbleInterval = 0.1f;

// Floating reward text: rises for a second and fades, inside the 1.25 s the animal lends it.
inline constexpr float kRewardTextLifetime = 1.1f;
inline constexpr float kRewardTextSpeed = 1.4f;
inline constexpr float kRewardTextSize = 0.42f;
// The level of a held animal, over its head: a little larger than a reward, so it is read first.
inline constexpr float kHeldLevelTextSize = 0.5f;
// World texts (rewards, land prices) wear this dark rim, so white reads over every ground.
inline constexpr Color kWorldTextOutline = Color::Hex(0x2B1D12);
// The text starts this far above the animal's head, so the animal never hides it.
inline constexpr float kRewardTextClearance = 0.1f;

// ---- Camera and input ----------------------------------------------------------------------------

// The camera looks down at 52 degrees from 6.9 units away at a 72-degree field of view: the
// starting tiles fill the middle of a portrait screen, the pipe stands in view at the upper right
// and the land on offer is at hand. 72 lies inside the pinch's 60 to 90, so from the first frame
// the player can zoom both ways: in to 60 (the view shrinks to 0.79 of its height) and out to 90
// (1.38 of it).
inline constexpr float kCameraPitchDegrees = 52;
inline constexpr float kCameraDistance = 6.9f;
inline constexpr Vector3 kCameraFocus{0.5f, 0.0f, 1.3f};
inline constexpr float kStartFieldOfView = 72;

// A pan moves the view by the finger's scaled movement times the frame time times this. At 60
// frames a second and the starting zoom the ground under the finger keeps pace with it: sideways
// it travels 0.87 of the finger's way, up and down (the ground is seen at a slant) 1.1 of it. A
// slower frame rate or a wider zoom makes the ground outrun the finger, a closer zoom lag it;
// 0.27 keeps both axes within a tenth or so of the finger where a player pans most.
inline constexpr float kPanSensitivity = 0.27f;
inline constexpr float kPanSmoothSeconds = 0.15f;
// The highest the pinch allows: a full spread of two fingers across a phone screen still zooms by
// well under a degree, so the pinch needs every bit of speed it may have.
inline constexpr float kZoomSpeed = 0.05f;
// A wheel notch (or the sum of a trackpad's scroll) zooms by 4 degrees: seven and a half notches
// cross the whole range, as a desktop map view does in a handful of clicks.
inline constexpr float kWheelZoomStep = 4.0f;
// A pull across a fifth of the screen's height (at 60 frames a second) takes a tree from rest to
// the top of its stretch, where it is plucked: a deliberate swipe, not a flick.
inline constexpr float kTreePullSensitivity = 2.0f;

// The shredder's mount in the camera's frame (x right, y up, z ahead): the whole machine in view just
// above the bottom edge at every zoom, lower (and tilted back to face the player) when zoomed out,
// so it always sits where a carried tree is dropped, clear of the starting tiles.
inline constexpr Vector3 kShredderMountZoomedOut{0.0f, -2.4f, 4.0f};
inline constexpr Vector3 kShredderMountZoomedIn{0.0f, -1.5f, 4.0f};
inline constexpr Vector3 kShredderTiltZoomedOut{-20.0f, 0.0f, 0.0f};

// Heights of the invisible planes a dragged animal and a carried tree follow: lifted off the
// ground, so a held animal is seen in the hand.
inline constexpr float kAnimalDragPlaneHeight = 0.3f;
inline constexpr float kTreeCarryPlaneHeight = 1.0f;

// ---- Trees and shredder ---------------------------------------------------------------------------

// Wood one shredded tree yields, paid as five chunks of a fifth each. A pull, carry and drop takes
// a few seconds and the starting tree tile regrows both its trees every ten seconds, so a player
// pulling steadily earns about 240 wood a minute: the first land piece on offer from a few
// minutes of pulling, and every tree tile bought adds as much again.
inline constexpr float kTreeReward = 20;
// Seconds a shredded tree takes to grow back; short enough that the second tree of a tile is
// still being carried when the first one is back.
inline constexpr float kTreeRespawnSeconds = 10;
// How strongly a stretch thins a tree and quickens its ticks: at three a tree at rest keeps its
// own width and is at its thinnest just as it is plucked.
inline constexpr float kTreeStretchFactor = 3.0f;
// A tree's height in its own (lattice) units; the pull handle rests at one and a half times it, and
// plucking takes the tree to 1.78 times its height.
inline constexpr float kTreeLatticeHeight = 0.6f;
// Where the shredder waits out of view, below its mount (in the mount's frame).
inline constexpr Vector3 kShredderOutOfView{0.0f, -2.6f, 0.0f};
// A tree's voxel copy enters the shredder at this share of the tree's size.
inline constexpr float kTreeCopyScale = 0.6f;

}  // namespace mf::farm_tuning
