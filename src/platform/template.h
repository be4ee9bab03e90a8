#pragma once
// A template is a recipe that builds an object tree; instantiating it builds a fresh tree. The
// recipe runs on an inactive root, so every component's fields are set before it is created.
#include <functional>
#include <string>

namespace mf {

class SceneObject;

struct Template {
    std::string name;
    std::function<void(SceneObject& root)> build;
};

}  // namespace mf
