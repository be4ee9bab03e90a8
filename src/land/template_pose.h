#pragma once
// The pose a template gives its root. A template is a recipe, so its root's own scale and rotation
// are only known once it has been built; effects taken from the pool "with the template's own
// rotation" need them.
#include "platform/quaternion.h"
#include "platform/template.h"
#include "platform/vector.h"

namespace mf {

class Scene;

struct TemplatePose {
    Vector3 scale = Vector3::One();
    Quaternion rotation;
};

// Builds the recipe once on an inactive object that never joins the frame, reads its root's local
// pose and destroys it again.
TemplatePose ReadTemplatePose(Scene& scene, const Template& recipe);

}  // namespace mf
