#pragma once
// Puts the blocks of a block model (its direct children) into a reveal order by rewriting their
// order among their siblings, and hides or shows them all. Whoever reveals the model's blocks one
// by one follows the child order, so the order decides how the model builds up: layer by layer, in
// growing or shrinking circles, in lines, or around the centre. Sorting is done while the scene is
// put together; at run time the sorter only hides every block at start when `toggleView` is set.
#include <vector>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/vector.h"

namespace mf {

class SceneObject;

enum class PosSortOrder {
    FromBot = 0,
    FromTop = 1,
    ExpandingCircleFromBot = 2,
    ExpandingCircleFromTop = 3,
    ShrinkingCircleFromTop = 4,
    ShrinkingCircleFromBot = 5,
    FrontToBackInLine = 6,
    BackToFrontInLine = 7,
    LeftToRightInLine = 8,
    RightToLeftInLine = 9,
    ClockwiseFill = 10,
    CounterClockwiseFill = 11,
    ClockwiseFromOuter = 12,
};

class ChunkSorter : public Component {
public:
    // Compares two blocks by world position for one order: negative puts x first, positive y.
    struct TransformComparer {
        PosSortOrder ordering = PosSortOrder::FromBot;
        Vector3 centerPoint;
        const SceneObject* rootTransform = nullptr;  // its forward is the zero of the angle orders

        explicit TransformComparer(PosSortOrder order) : ordering(order) {}
        TransformComparer(PosSortOrder order, Vector3 center) : ordering(order), centerPoint(center) {}
        TransformComparer(PosSortOrder order, Vector3 center, const SceneObject* root)
            : ordering(order), centerPoint(center), rootTransform(root) {}

        // The circle orders never answer 0: blocks the same distance out compare as −1 both ways.
        int Compare(const SceneObject& x, const SceneObject& y) const;
        // The keys alone, 0 when they are all equal: a consistent order a sort can rely on.
        int CompareKeys(const SceneObject& x, const SceneObject& y) const;
        // Signed degrees from (centre − p) to the root's forward about world up.
        float AngleOf(Vector3 p) const;
    };

    // Editor-set, kept with the scene.
    std::vector<Handle<SceneObject>> childChunks;  // in reveal order after a sort
    bool toggleView = false;                       // the visibility ToggleAll applies
    PosSortOrder order = PosSortOrder::FromBot;
    float radius = 1;  // the editor's guide sphere for the expanding circles; nothing else reads it

    void Hide();
    void ToggleAll();
    // Takes the direct children in their current order, hides each and sorts them.
    void Recalculate();

protected:
    void OnFirstFrame() override;

private:
    void SortVoxels();
    void SetAllActive(bool active);
};

}  // namespace mf
