/*
 * Collects the object's direct children, hides them, sorts them by world position and writes the
 * result back as sibling indices. Each order is a list of keys compared in turn, so a later key
 * matters only where the earlier ones are equal. Recalculate refills the list before it sorts,
 * because the sort dereferences every handle in it, while hiding and toggling skip handles that
 * have gone empty.
 */
#include "presentation/chunk_sorter.h"

#include <algorithm>

#include "platform/scene_object.h"

namespace mf {
namespace {

int Ascending(float x, float y) { return x > y ? 1 : (x < y ? -1 : 0); }
int Descending(float x, float y) { return -Ascending(x, y); }

// The first key that tells the two apart decides.
int FirstDifference(std::initializer_list<int> keys) {
    // The whole list is computed before the call, so AngleOf runs for both blocks even when their
    // heights already decide.
    for (const int key : keys)
        if (key != 0) return key;
    return 0;
}

bool IsCircleOrder(PosSortOrder order) {
    return order == PosSortOrder::ExpandingCircleFromBot || order == PosSortOrder::ExpandingCircleFromTop ||
           order == PosSortOrder::ShrinkingCircleFromTop || order == PosSortOrder::ShrinkingCircleFromBot;
}

}  // namespace

// The angle is measured from the direction block-to-centre, not centre-to-block, and the cross
// product's y gives its sign. With the centre at the origin and forward along +z, a block at -z
// gets 0, one at +x gets 90, one at -x gets -90 and one at +z gets 180.
float ChunkSorter::TransformComparer::AngleOf(Vector3 p) const {
    const Vector3 toCentre = centerPoint - p;
    const Vector3 forward = rootTransform ? rootTransform->Forward() : Vector3::Forward();
    const float size = Vector3::Angle(toCentre, forward);
    return Vector3::Cross(toCentre, forward).y < 0 ? -size : size;
}

int ChunkSorter::TransformComparer::CompareKeys(const SceneObject& x, const SceneObject& y) const {
    // These are world positions, so a rotated model is still sorted along the world's axes.
    // Heights must match exactly to count as one layer.
    const Vector3 p = x.Position(), q = y.Position();
    const Vector3 c = centerPoint;
    const auto distance = [c](Vector3 v) { return Vector3::Distance(v, c); };
    switch (ordering) {
        case PosSortOrder::FromBot:
            return FirstDifference({Ascending(p.y, q.y), Ascending(p.x, q.x), Ascending(p.z, q.z)});
        case PosSortOrder::FromTop:
            return FirstDifference({Descending(p.y, q.y), Ascending(p.x, q.x), Ascending(p.z, q.z)});
        case PosSortOrder::ExpandingCircleFromBot:
            // Higher blocks come first here, unlike in FromBot. Distance is only consulted at
            // equal height, where it ranks blocks by how far out they are horizontally.
            return FirstDifference({Descending(p.y, q.y), Ascending(distance(p), distance(q))});
        case PosSortOrder::ExpandingCircleFromTop:
            return FirstDifference({Ascending(p.y, q.y), Ascending(distance(p), distance(q))});
        case PosSortOrder::ShrinkingCircleFromTop:
            return FirstDifference({Descending(p.y, q.y), Descending(distance(p), distance(q))});
        case PosSortOrder::ShrinkingCircleFromBot:
            return FirstDifference({Ascending(p.y, q.y), Descending(distance(p), distance(q))});
        case PosSortOrder::FrontToBackInLine:
            // Adding the centre to both sides shifts them equally, so this key amounts to
            // comparing x.
            return FirstDifference({Ascending(p.y, q.y), Ascending(p.z, q.z), Ascending(c.x + p.x, c.x + q.x)});
        case PosSortOrder::BackToFrontInLine:
            return FirstDifference({Ascending(p.y, q.y), Descending(p.z, q.z), Ascending(c.x + p.x, c.x + q.x)});
        case PosSortOrder::LeftToRightInLine:
            return FirstDifference(
                {Ascending(p.y, q.y), Ascending(c.x + p.x, c.x + q.x), Descending(c.z + p.z, c.z + q.z)});
        case PosSortOrder::RightToLeftInLine:
            return FirstDifference(
                {Ascending(p.y, q.y), Descending(c.x + p.x, c.x + q.x), Descending(c.z + p.z, c.z + q.z)});
        case PosSortOrder::ClockwiseFill:
            return FirstDifference({Ascending(p.y, q.y), Ascending(AngleOf(p), AngleOf(q))});
        case PosSortOrder::CounterClockwiseFill:
            return FirstDifference({Ascending(p.y, q.y), Descending(AngleOf(p), AngleOf(q))});
        case PosSortOrder::ClockwiseFromOuter:
            // Ring by ring from the outside in, each ring clockwise.
            return FirstDifference(
                {Ascending(p.y, q.y), Descending(distance(p), distance(q)), Ascending(AngleOf(p), AngleOf(q))});
    }
    return 0;
}

int ChunkSorter::TransformComparer::Compare(const SceneObject& x, const SceneObject& y) const {
    const int keys = CompareKeys(x, y);
    return keys == 0 && IsCircleOrder(ordering) ? -1 : keys;
}

void ChunkSorter::OnFirstFrame() {
    if (!toggleView) return;
    // The flag is cleared first because ToggleAll applies its value; in the other order the blocks
    // would be shown, not hidden.
    toggleView = false;
    ToggleAll();
}

void ChunkSorter::SetAllActive(bool active) {
    for (const Handle<SceneObject>& chunk : childChunks)
        if (chunk) chunk->SetActive(active);
}

void ChunkSorter::Hide() { SetAllActive(false); }

void ChunkSorter::ToggleAll() { SetAllActive(toggleView); }

void ChunkSorter::Recalculate() {
    childChunks.clear();
    for (SceneObject* child : Object().Children()) {
        child->SetActive(false);
        childChunks.emplace_back(child);
    }
    SortVoxels();
}

void ChunkSorter::SortVoxels() {
    const TransformComparer comparer(order, Object().Position(), &Object());
    // The comparison the circle orders answer for a tie (−1 both ways) would break any sort, so the
    // sort goes by the keys alone; blocks with equal keys keep their current order.
    std::stable_sort(childChunks.begin(), childChunks.end(),
                     [&comparer](const Handle<SceneObject>& x, const Handle<SceneObject>& y) {
                         return comparer.CompareKeys(*x, *y) < 0;
                     });
    // Indices are written in ascending order, so moving a block into place i never disturbs the
    // ones already placed before it.
    for (size_t i = 0; i < childChunks.size(); ++i) childChunks[i]->SetSiblingIndex(static_cast<int>(i));
}

}  // namespace mf
