#pragma once
// One square of farm land: an animal tile where boxes and animals are placed, a tree tile whose
// trees the player pulls, or a building tile. It carries the numbers the tile manager needs (type,
// capacity, placement area) and sits below the land piece that unlocks it.
#include <string_view>
#include <utility>
#include <vector>

#include "land/tile_type.h"
#include "math/easing.h"
#include "platform/bounds.h"
#include "platform/component.h"
#include "platform/event.h"
#include "platform/handle.h"
#include "platform/routine.h"

namespace mf {

class SceneObject;
class TextLabel;
class TreeStretch;
class UnlockableTile;

class Tile : public Component {
public:
    // Editor-set.
    int tileAnimalCapacity = 5;
    int tileTreeCapacity = 2;  // nothing reads it
    int currentTrees = 0;
    bool isUnlocked = false;
    // Its extents give the placement area around the tile's own position; its centre is not used.
    Bounds tileBounds{Vector3::Zero(), Vector3{1, 0, 1}};
    // Margin kept from the area's edges on the first placement draw.
    float offset = 0;
    TileType tileType = TileType::Animal;

    // Built by Init: the container of each tree of the tile (two levels above the tree).
    std::vector<Handle<SceneObject>> treeContainers;
    Event<TreeStretch*> OnTreeShreded;
    // Each tree's countdown text, in the order the trees were added.
    std::vector<std::pair<Handle<TreeStretch>, Handle<TextLabel>>> treeDictionaries;
    MathU::Vector3EasingFunction funcB = nullptr;

    Tile();

    // Prepares the tile once, when it becomes part of the farm.
    void Init();
    // Counts down over the tree's place, then grows it back; raised through OnTreeShreded.
    void SpawnNewTree(TreeStretch* treeStretch);
    // The countdown as it reads for that many seconds left: seconds of the minute and hundredths,
    // "ss:ff", the magnitude of a time just below zero.
    static std::string_view CountdownText(float remainingSeconds, char (&buffer)[8]);

    // The land piece on the nearest ancestor that carries one, or nullptr.
    UnlockableTile* OwningPiece() const;
    // The walkable ground the tile gives the animals: its placement area at the tile's height.
    Bounds WorldGround() const;

private:
    Routine SpawnTreeRoutine(Handle<TreeStretch> treeStretch);
    TextLabel* CountdownTextOf(const TreeStretch& tree) const;
};

}  // namespace mf
