#pragma once
// The shredder that turns plucked trees into wood. It waits out of view until a tree is held, then
// bounces into view; its propeller spins up while anything is being shredded. A tree copy entering
// its trigger volume pays out five wood chunks, one after another, that fly to the wood counter and
// credit a fifth of the tree's reward each on arrival; while a copy is inside, particles play and
// light haptic ticks are asked for; a copy leaving the volume is destroyed. With nothing held and
// nothing being shredded it bounces out of view again.
#include <vector>

#include "math/easing.h"
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/routine.h"
#include "platform/template.h"
#include "platform/vector.h"

namespace mf {

class SceneObject;

class ShrederManager : public Component {
public:
    static inline Handle<ShrederManager> Active;
    static constexpr const char* kTreeVoxelLayer = "Tree Voxel";
    static constexpr int kChunksPerTree = 5;
    static constexpr float kFirstChunkWait = 0.02f;
    static constexpr float kSlideSeconds = 0.25f;
    static constexpr float kPropellerRampSeconds = 0.45f;
    static constexpr float kUndrawnPropellerLookSeconds = 1.0f;

    bool isShredding = false;
    // Editor-set.
    Handle<SceneObject> ShredPosition;  // the mouth, in the shredder group's space
    Handle<SceneObject> propellerRoot;
    float rotationSpeedInAngles = 1250;
    Vector3 targetPos;  // local position out of view
    Handle<SceneObject> shreddVFX;
    const Template* logObj = nullptr;

    // Run-time state.
    std::vector<Handle<SceneObject>> treesToShred;
    MathU::FloatEasingFunction func = nullptr;
    Vector3 startPos;
    bool isActive = false;
    MathU::Vector3EasingFunction bounceFunc = nullptr;
    RoutineHandle shredderRoutine;

    ShrederManager();

    // Takes a tree copy off the list of those being shredded.
    void Forget(const SceneObject& copy);

    void OnTriggerEntered(Collider& other) override;
    void OnTriggerStayed(Collider& other) override;
    void OnTriggerLeft(Collider& other) override;

protected:
    void OnCreated() override;
    void OnFirstFrame() override;
    void OnEveryFrame() override;
    // Wood whose chunks have not set off yet is credited at once: a quit loses none of it.
    void OnQuitting() override;

private:
    bool IsTreeVoxel(const Collider& other) const;
    void SlideIntoView();
    void SlideOutOfView();
    void PlayParticles(bool play);
    Routine SlideRoutine(Vector3 from, Vector3 to);
    Routine PropellerRoutine();
    Routine SpawnInSequence(double amount);

    double woodNotYetSent_ = 0;
};

}  // namespace mf
