#pragma once
// One-component edits of a vector, so callers can write WithY(position, 0) instead of a
// three-line copy.
#include "platform/vector.h"

namespace mf::VectorExtensions {

constexpr Vector3 WithX(Vector3 v, float x) { return {x, v.y, v.z}; }
constexpr Vector3 WithY(Vector3 v, float y) { return {v.x, y, v.z}; }
constexpr Vector3 WithZ(Vector3 v, float z) { return {v.x, v.y, z}; }

}  // namespace mf::VectorExtensions
