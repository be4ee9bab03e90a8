/*
 * Keeps an untouched source mesh and computes a swollen copy from it, which the object's
 * MeshRenderer is given in place of its own mesh. The modifier also registers as that renderer's
 * deformer, and BringUpToDate leads to Apply, which compares the settings with those last applied
 * and calls Deform only if they differ. Positions are worked out from the source each time, so
 * repeated changes do not pile up.
 */
#include "platform/bulge_modifier.h"

#include <algorithm>
#include <cmath>

#include "platform/renderers.h"
#include "platform/scene_object.h"

namespace mf {

namespace {

float& AxisPart(Vector3& v, BulgeAxis axis) { return axis == BulgeAxis::X ? v.x : (axis == BulgeAxis::Y ? v.y : v.z); }
float AxisPart(const Vector3& v, BulgeAxis axis) {
    return axis == BulgeAxis::X ? v.x : (axis == BulgeAxis::Y ? v.y : v.z);
}

// 1 at the centre, easing to 0 at |d| = extent with a flat tangent at both ends.
float Falloff(float distance, float extent) {
    // An extent of zero or less means no bulge, and must not reach the division.
    if (extent <= 0) return 0;
    const float s = std::fabs(distance) / extent;
    if (s >= 1) return 0;
    // Halfway out, s = 0.5 gives k = 0.75 and a weight of 0.5625.
    const float k = 1 - s * s;
    return k * k;
}

}  // namespace

void BulgeModifier::SetSource(const Mesh& original) {
    // The copy is taken before the handover, which may replace the renderer's reference to the
    // original. The deformed mesh object is reused on later calls, so pointers to it stay valid.
    source_ = std::make_unique<Mesh>(original);
    if (!deformed_) deformed_ = std::make_shared<Mesh>(original.Name() + " (bulge)");
    deformed_->CopyGeometryFrom(*source_);
    appliedExtent_ = -1;  // forces the next Apply to write
    HandToRenderer();
}

void BulgeModifier::OnCreated() {
    // A source set earlier wins over the renderer's current mesh.
    if (source_) {
        HandToRenderer();
        return;
    }
    if (auto* renderer = Object().GetComponent<MeshRenderer>(); renderer && renderer->mesh) SetSource(*renderer->mesh);
}

void BulgeModifier::HandToRenderer() {
    if (!deformed_) return;
    if (auto* renderer = Object().GetComponent<MeshRenderer>()) {
        renderer->mesh = deformed_;
        renderer->SetDeformer(this);
    }
}

// Detaches so the renderer does not keep a pointer to a destroyed modifier. Its mesh stays the
// deformed one, in its last shape.
void BulgeModifier::OnDestroyed() {
    if (auto* renderer = Object().GetComponent<MeshRenderer>()) renderer->SetDeformer(nullptr);
}

bool BulgeModifier::IsUpToDate() const {
    // Having no source counts as up to date, which keeps Deform from dereferencing null.
    return !source_ ||
           (amount == appliedAmount_ && offset == appliedOffset_ && extent == appliedExtent_ && axis == appliedAxis_);
}

void BulgeModifier::Apply() {
    if (IsUpToDate()) return;
    Deform();
    appliedAmount_ = amount;
    appliedOffset_ = offset;
    appliedExtent_ = extent;
    appliedAxis_ = axis;
}

void BulgeModifier::Deform() {
    const std::vector<Vector3>& from = source_->Positions();
    std::span<Vector3> to = deformed_->EditPositions();
    if (to.size() != from.size()) {
        deformed_->CopyGeometryFrom(*source_);
        // The span is fetched again because copying the geometry may have moved the storage it
        // viewed.
        to = deformed_->EditPositions();
    }
    // Measured on the source bounds, so the swelling cannot shift its own centre.
    const Vector3 center = source_->GetBounds().center + offset;
    Vector3 swell = amount;
    AxisPart(swell, axis) = 0;  // the swell pushes away from the axis, never along it
    for (size_t i = 0; i < from.size(); ++i) {
        Vector3 p = from[i];
        const float w = Falloff(AxisPart(p, axis) - AxisPart(center, axis), extent);
        Vector3 fromAxis = p - center;
        AxisPart(fromAxis, axis) = 0;
        // With amount.x = 1 and weight 0.5625, a vertex 0.2 from the axis in x moves out by
        // 0.1125.
        to[i] = p + Vector3::Scale(fromAxis, swell) * w;
    }
    deformed_->RecalculateNormals();
    deformed_->MarkChanged();
}

}  // namespace mf
