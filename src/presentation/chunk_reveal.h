#pragma once
// Brings a block model's blocks in one after another, in the order its sorter left them, each
// popping from nothing up to its own size: a building builds itself up as it appears. Until it is
// asked to reveal, it leaves the blocks as they are.
#include <vector>

#include "math/easing.h"
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/routine.h"
#include "platform/vector.h"

namespace mf {

class ChunkSorter;
class SceneObject;

class ChunkReveal : public Component {
public:
    // Editor-set.
    Handle<ChunkSorter> sorter;
    float secondsBetweenChunks = 0.04f;
    float popSeconds = 0.25f;
    MathU::Vector3EasingFunction popEase = nullptr;

    ChunkReveal();

    // Hides every block and starts showing them again from the first; a reveal under way starts
    // over.
    void Reveal();
    bool IsRevealing() const { return revealRoutine_.IsRunning(); }

private:
    Routine RevealRoutine();
    Routine PopRoutine(Handle<SceneObject> chunk, Vector3 size);
    // Each block's size as the scene gave it, read before the first reveal shrinks any of them.
    void RememberSizes();

    std::vector<Vector3> sizes_;
    RoutineHandle revealRoutine_;
};

}  // namespace mf
