#pragma once
// A scene with a physics world and helpers that drop boxes and spheres into it.
#include <gtest/gtest.h>

#include <string>

#include "platform/physics_world.h"

namespace mf::test {

class PhysicsScene : public ::testing::Test {
protected:
    PhysicsScene() { world.AttachTo(scene); }

    BoxCollider& AddBox(const std::string& name, Vector3 position, Vector3 size = Vector3::One(), int layer = 0) {
        SceneObject& o = scene.CreateObject(name);
        o.SetPosition(position);
        o.SetLayer(layer);
        BoxCollider& box = o.AddComponent<BoxCollider>();
        box.size = size;
        return box;
    }
    SphereCollider& AddSphere(const std::string& name, Vector3 position, float radius = 0.5f, int layer = 0) {
        SceneObject& o = scene.CreateObject(name);
        o.SetPosition(position);
        o.SetLayer(layer);
        SphereCollider& sphere = o.AddComponent<SphereCollider>();
        sphere.radius = radius;
        return sphere;
    }
    // One frame of exactly one fixed step.
    void Step() { scene.Frame(FrameTime::kFixedStep); }

    Scene scene;
    PhysicsWorld world;  // declared after the scene, so it goes first
};

}  // namespace mf::test
