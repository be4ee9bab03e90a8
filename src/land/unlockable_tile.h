#pragma once
// A land piece bought with wood. Until it is bought it shows a price square and the remaining
// price on the ground where its tile will stand; once bought the real tile grows in its place.
// Its progress is kept under its stable identity, so a half-built piece comes back half built.
#include <string>
#include <vector>

#include "economy/big_amount.h"
#include "economy/save_keys.h"
#include "input/interactable.h"
#include "land/object_identity.h"
#include "math/easing.h"
#include "platform/component.h"
#include "platform/event.h"
#include "platform/handle.h"
#include "platform/routine.h"
#include "platform/vector.h"

namespace mf {

class Collider;
struct Resource;
class SceneObject;
class SpriteRenderer;
class TextLabel;
class Tile;

class UnlockableTile final : public Component, public IInteractable {
public:
    // The saved suffixes "_IS_UNLOCKED", "_CURRENT_GIVEN" and "_LAST_BUILD_INDEX" after the
    // piece's identifier.
    static constexpr const char* IS_UNLOCKED_SUFFIX = save_keys::IS_UNLOCKED_SUFFIX;
    static constexpr const char* CURRENT_GIVEN_SUFFIX = save_keys::CURRENT_GIVEN_SUFFIX;
    static constexpr const char* LAST_BUILD_INDEX_SUFFIX = save_keys::LAST_BUILD_INDEX_SUFFIX;
    // The tick ramp: the first tick of a hold waits this long, every placed block makes the ticks
    // this much quicker, down to the shortest wait.
    static constexpr float kFirstTickDelay = 0.4f;
    static constexpr float kDelayStep = 0.02f;
    static constexpr float kShortestDelay = 0.1f;
    // How far in front of the camera a block leaves the wood counter.
    static constexpr float kFlightStartDepth = 0.25f;

    // The full price; the tile manager writes it at start-up from its price progression.
    BigAmount tileCost;
    BigAmount curGiven;  // saved: wood paid so far
    int totalTiles = 0;  // the number of blocks, counted by Init

    // Editor-set parts.
    Handle<SceneObject> rootObject;  // the parent of the blocks, one child per block in build order
    Handle<SceneObject> singleTile;  // the real tile; inactive until the piece unlocks
    Handle<SpriteRenderer> squareSprite;
    Handle<SceneObject> textCanvas;
    Handle<Collider> interactionCollider;

    BigAmount startRequired;   // the wood amount of the current tick
    int lastBuildIndex = 0;    // saved: blocks placed so far, also the index of the next one
    BigAmount singleTileCost;  // the price of one block
    float delayBetweenBuilds = kFirstTickDelay;
    bool isUnlocked = false;  // saved

    std::vector<Handle<SceneObject>> toDisableOnUnlock;  // editor-set
    Handle<SceneObject> logObj;                          // editor-set; nothing reads it
    Handle<SceneObject> smokeVFX;                        // editor-set; nothing reads it
    Handle<TextLabel> tilecostText;

    Event<> OnTileUnlocked;

    Vector3 startScale = Vector3::One();
    Guid Uid;
    float t = 0;  // seconds towards the next tick while held
    MathU::Vector3EasingFunction funcBump = nullptr;
    MathU::Vector3EasingFunction scaleFunc = nullptr;
    MathU::FloatEasingFunction func = nullptr;

    UnlockableTile();

    // Prepares the piece at the tile manager's start-up, after its price has been set.
    void Init();
    // Writes the remaining price, never below zero, followed by the wood sprite.
    void UpdateText();

    // A held finger: touch-down and release restart the tick ramp; every finger update while held
    // counts towards the next tick.
    void OnInteract() override;
    void Interacting() override;
    void OnStopInteracting() override;

    // The first Tile among the piece's descendants, inactive ones included.
    Tile* PieceTile() const;
    // The saved-state key for one of the three suffixes.
    std::string KeyFor(const char* suffix) const;

protected:
    void OnCreated() override;

private:
    // Reads and writes the three saved values together.
    void Load();
    void Save();
    int BlockCount() const;
    void HideOffer();
    void RestartRamp();
    // One tick of a hold: pays the tick's wood and places its blocks. The resource it is handed
    // names the tick's amount but is not read.
    void BuildTile(const Resource& resource);
    // Moves the tick amount one step along its ramp towards a quarter of the price.
    void StepTickAmount();
    void BuildSingle();
    // Which block goes next: the blocks stand in build order under the root.
    SceneObject* NextBlock() const;
    void Unlock();
    Routine BumpRoutine(Handle<SceneObject> target);
    Routine BounceBlockRoutine(Handle<SceneObject> targetTile, float delayInBuilds);
    Routine DisableChildren();
};

}  // namespace mf
