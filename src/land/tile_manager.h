#pragma once
// The one component that knows every land tile of the farm. It prices the land pieces, offers the
// next one for building, derives the farm's animal capacity from the unlocked animal tiles, runs
// the spawn timer that drops a free first-level box whenever it fills, places boxes and restored
// animals on a random unlocked animal tile, and rebuilds the walkable surface when the land
// changes.
#include <optional>
#include <vector>

#include "economy/incremental_equation.h"
#include "math/easing.h"
#include "platform/component.h"
#include "platform/event.h"
#include "platform/handle.h"
#include "platform/quaternion.h"
#include "platform/routine.h"
#include "platform/template.h"
#include "platform/vector.h"

namespace mf {

class AnimalBoxContainer;
class NavMesh;
class SceneObject;
class Tile;

class TileManager : public Component {
public:
    static inline Handle<TileManager> Active;

    static constexpr float kSpotCheckRadius = 0.075f;

    // Editor-set: the land price progression; the tile at index i of `tiles` costs GetValue(i).
    IncrementalEquation tileCost;
    // Editor-set: every tile in the order it is offered; the starting tiles stand first.
    std::vector<Tile*> tiles;
    // Editor-set: the surface the animals walk on; the scene's own when left empty.
    NavMesh* surface = nullptr;
    // Editor-set: the smoke puff of a box delivery.
    const Template* smokePart = nullptr;
    // 0 … n−1 from the start-up on; reshuffled in place before each placement.
    std::vector<int> tileIndexes;

    Event<> OnTileUnlocked;  // declared for listeners; the land pieces raise their own
    Event<AnimalBoxContainer*> OnBoxSpawned;

    float animalTimer = 0;      // editor start value; seconds towards the next automatic box
    float animalCooldown = 10;  // editor; must be greater than 0
    float reduceInSeconds = 1;  // editor; what one tap of the spawn button adds to the timer

    MathU::Vector3EasingFunction func = nullptr;
    MathU::Vector3EasingFunction funcD = nullptr;  // a delivered box's rotation
    MathU::Vector3EasingFunction funcSpring = nullptr;
    MathU::FloatEasingFunction funcFloat = nullptr;      // delivery progress after its first 0.2 s
    MathU::FloatEasingFunction funcFloatExpo = nullptr;  // delivery progress during its first 0.2 s

    TileManager();

    // Called by a land piece once it has been built.
    void AddTile(Tile* t);
    // Places one box of level animalIndexPlusOne − 1 on a random unlocked animal tile, if the farm
    // has room. Reports whether a box was placed, so a buyer can keep what it would have paid.
    bool SpawnBox(int animalIndexPlusOne);
    // Places one animal directly, without box or pipe (the roster restoring saved animals).
    void SpawnAnimal(int animalIndexPlusOne);
    // False when the farm is full (or the tile has no free spot left).
    bool SpawnBoxOnTile(Tile* t, int animalIndexPlusOne);
    bool SpawnAnimalOnTile(Tile* t, int animalIndexPlusOne);
    // The spawn button's action.
    void ReduceSpawnTimer();
    // The spawn timer, a routine without end; the tutorial starts it on the manager.
    Routine CheckForAnimalRoutine();
    // Sets the flag and nothing else.
    void UnlockNewTile(Tile* t);

    // The surface that is rebuilt: `surface`, or the scene's walkable surface.
    NavMesh* Surface() const;

protected:
    void OnCreated() override;
    void OnFirstFrame() override;

private:
    using PlaceOnTile = bool (TileManager::*)(Tile*, int);

    void PriceAndInitialiseTiles();
    void SyncCapacity();
    void DrawSprites();
    void RebuildNavigation();
    bool PlaceOnRandomAnimalTile(PlaceOnTile place, int animalIndexPlusOne);
    // The free spot for a new box or animal on `t`; empty when the farm is full.
    std::optional<Vector3> FindSpot(const Tile& t);
    Routine SpawnBoxFromPipeRoutine(Handle<SceneObject> box, Vector3 targetFloorPos);
    void PuffSmoke(Vector3 boxPosition, Vector3& puffScale);
    // The smoke template's own scale and rotation, read once per template.
    void ReadSmokePose();

    const Template* smokePoseOf_ = nullptr;
    Vector3 smokeScale_ = Vector3::One();
    Quaternion smokeRotation_;
};

}  // namespace mf
