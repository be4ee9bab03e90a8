#pragma once
// The HUD's quads gathered into as few draws as the picture allows. Quads and fans arrive in
// drawing order; each joins the latest batch of its texture and stencil test when nothing queued
// in a later batch overlaps it on the screen, since only overlapping shapes care which is drawn
// first. A mask write or the end of the HUD draws every batch, in order.
#include <cstdint>
#include <vector>

#include "backend/gpu_mesh_cache.h"
#include "platform/ui_rect.h"

namespace mf {

class Material;
class MeshDrawer;
class QuadBatch;
class Texture;

class HudBatches {
public:
    HudBatches();

    // Moves what `quads` holds into the batches, as drawn with `texture` under the stencil test
    // (a GL compare function and reference); `quads` is left empty.
    void Take(QuadBatch& quads, const Texture* texture, int stencilCompare, int stencilReference);
    // Draws the batches in order through `drawer` with `material`, then forgets them.
    void DrawAll(MeshDrawer& drawer, const Material& material);
    bool IsEmpty() const { return batches_.empty(); }

private:
    struct Batch {
        const Texture* texture = nullptr;
        int stencilCompare = 0, stencilReference = 0;
        UiArea box;  // on the screen, around every shape in the batch
        int lastShape = -1;
    };
    struct Shape {
        UiArea box;
        int previousInBatch = -1;
    };
    struct Piece {
        int batch = 0;
        uint32_t firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
    };
    int BatchFor(const Texture* texture, int stencilCompare, int stencilReference, const UiArea& box);
    bool Covers(const Batch& batch, const UiArea& box) const;

    std::vector<GpuMeshCache::Vertex> vertices_;
    std::vector<uint32_t> indices_;  // each piece's own, counted from its first vertex
    std::vector<Piece> pieces_;
    std::vector<Batch> batches_;
    std::vector<Shape> shapes_;
};

}  // namespace mf
