/*
 * Learns a template's root scale and rotation by building it on a throwaway object and copying
 * both before destroying that object.
 */
#include "land/template_pose.h"

#include "platform/scene.h"

namespace mf {

TemplatePose ReadTemplatePose(Scene& scene, const Template& recipe) {
    SceneObject& probe = scene.CreateObject(recipe.name, nullptr, false);
    if (recipe.build) recipe.build(probe);
    const TemplatePose pose{probe.LocalScale(), probe.LocalRotation()};
    scene.Destroy(&probe);
    return pose;
}

}  // namespace mf
