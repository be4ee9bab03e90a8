#pragma once
// Draws the HUD canvases over the world, in screen pixels: images (plain or from a sprite set,
// tinted, filled in part horizontally, vertically or radially), texts with inline sprites, and the
// masks that clip what lies below them, through the stencil buffer.
//
// Elements draw depth first, a parent under its children and earlier siblings under later ones —
// the same order the HUD's hit test reads from the top, so what a finger touches is what is seen.
#include <vector>

#include "backend/hud_batches.h"
#include "platform/material.h"
#include "platform/text_layout.h"
#include "platform/ui_rect.h"

namespace mf {

class MeshDrawer;
class Scene;
class SceneObject;
struct Sprite;
class Texture;
class UiCanvas;
class UiImage;
class UiText;

class HudRenderer {
public:
    HudRenderer();
    void Draw(Scene& scene, MeshDrawer& drawer, int width, int height, long frame);

private:
    void CollectCanvases(Scene& scene);
    void DrawElement(const SceneObject& object, int maskDepth);
    void DrawImage(const UiImage& image, Color color);
    void DrawSliced(const UiImage& image, const UiArea& area, const Sprite& sprite, Color color);
    void DrawRadialFill(const UiImage& image, const UiArea& area, Vector2 uvMin, Vector2 uvMax, Color color);
    void DrawText(const UiText& text, Color color);
    void WriteMask(const SceneObject& object, int maskDepth, bool entering);
    // Quads of one texture under one stencil test form a piece; switching texture or stencil test
    // hands what is queued to the batches, which a mask write or the end of the HUD draws.
    void UseTexture(const Texture* texture);
    void UseStencil(int compare, int reference);
    void Flush();
    void DrawBatches();

    MeshDrawer* drawer_ = nullptr;
    Material material_;
    const Texture* batchTexture_ = nullptr;
    int stencilCompare_ = -1, stencilReference_ = -1;
    HudBatches batches_;
    std::vector<UiCanvas*> canvases_;
    TextLayout layout_;
    std::vector<Vector3> fanPoints_;
    std::vector<Vector2> fanUvs_;
};

}  // namespace mf
