#include "backend/scene_renderer.h"

#include "backend/gl.h"
#include "platform/scene.h"

namespace mf {

SceneRenderer::SceneRenderer() = default;
SceneRenderer::~SceneRenderer() = default;

bool SceneRenderer::Initialise(std::string& /*error*/) { return true; }

void SceneRenderer::Render(Scene& /*scene*/, int width, int height) {
    glViewport(0, 0, width, height);
    glClearColor(background_.r, background_.g, background_.b, 1);
    glClearDepthf(1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

}  // namespace mf
