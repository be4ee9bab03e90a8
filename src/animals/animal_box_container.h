#pragma once
// The box a new animal arrives in. It remembers the animal inside and where on its tile the
// animal is to stand; a tap pops it: the animal is spawned through the roster, a burst plays, the
// phone taps lightly, listeners are told and the box is removed.
#include "input/interactable.h"
#include "platform/component.h"
#include "platform/event.h"
#include "platform/handle.h"
#include "platform/template.h"
#include "platform/vector.h"

namespace mf {

class Tile;

class AnimalBoxContainer final : public Component, public IInteractable {
public:
    static constexpr float kPopEffectSeconds = 2.0f;
    // The animal stands this far below the recorded ground spot.
    static constexpr float kSpawnDrop = 0.075f;

    Handle<Tile> ownerTile;
    int animalLevel = 0;                  // zero-based
    const Template* boxPopVFX = nullptr;  // editor-set
    float waitDur = 0.3f;                 // before the popped animal grows in
    Vector3 spawnPos;
    Event<> OnBoxPopped;

    // `animalLevelPlusOne` is the level counted from 1, as the tile manager passes it. The box
    // takes the animal's place in the farm's occupancy from now on.
    void Setup(int animalLevelPlusOne, Tile* t, Vector3 targetGroundSpot);

    void OnInteract() override;
    void Interacting() override {}
    void OnStopInteracting() override {}

private:
    void PlayPopEffect();
};

}  // namespace mf
