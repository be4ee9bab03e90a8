#include "backend/hud_batches.h"

#include <algorithm>

#include "backend/gl.h"
#include "backend/mesh_drawer.h"
#include "backend/quad_batch.h"

namespace mf {
namespace {

// Quads that only touch may still share a pixel's samples along the edge; a pixel's margin keeps
// those in their order too.
constexpr float kTouchMargin = 1;

UiArea ScreenBox(const GpuMeshCache::Vertex* vertices, size_t count) {
    UiArea box{{vertices[0].position.x, vertices[0].position.y}, {vertices[0].position.x, vertices[0].position.y}};
    for (size_t i = 1; i < count; ++i) {
        box.min.x = std::min(box.min.x, vertices[i].position.x);
        box.min.y = std::min(box.min.y, vertices[i].position.y);
        box.max.x = std::max(box.max.x, vertices[i].position.x);
        box.max.y = std::max(box.max.y, vertices[i].position.y);
    }
    return box;
}

bool Overlap(const UiArea& a, const UiArea& b) {
    return a.min.x <= b.max.x + kTouchMargin && b.min.x <= a.max.x + kTouchMargin &&
           a.min.y <= b.max.y + kTouchMargin && b.min.y <= a.max.y + kTouchMargin;
}

UiArea Union(const UiArea& a, const UiArea& b) {
    return {{std::min(a.min.x, b.min.x), std::min(a.min.y, b.min.y)},
            {std::max(a.max.x, b.max.x), std::max(a.max.y, b.max.y)}};
}

}  // namespace

HudBatches::HudBatches() {
    vertices_.reserve(2048);
    indices_.reserve(3072);
    pieces_.reserve(128);
    batches_.reserve(32);
    shapes_.reserve(512);
}

// Whether any shape of `batch` overlaps `box`: the batch's outline first, its shapes only then,
// so a row's text does not hold back the next row's panel that merely lies between its words.
bool HudBatches::Covers(const Batch& batch, const UiArea& box) const {
    if (!Overlap(batch.box, box)) return false;
    for (int s = batch.lastShape; s >= 0; s = shapes_[static_cast<size_t>(s)].previousInBatch)
        if (Overlap(shapes_[static_cast<size_t>(s)].box, box)) return true;
    return false;
}

int HudBatches::BatchFor(const Texture* texture, int stencilCompare, int stencilReference, const UiArea& box) {
    int chosen = -1;
    for (int i = static_cast<int>(batches_.size()) - 1; i >= 0; --i) {
        const Batch& batch = batches_[static_cast<size_t>(i)];
        if (batch.texture == texture && batch.stencilCompare == stencilCompare &&
            batch.stencilReference == stencilReference) {
            chosen = i;
            break;
        }
        if (Covers(batch, box)) break;  // drawn after the match, and under this shape: keep the order
    }
    if (chosen < 0) {
        batches_.push_back({texture, stencilCompare, stencilReference, box, -1});
        chosen = static_cast<int>(batches_.size()) - 1;
    }
    Batch& batch = batches_[static_cast<size_t>(chosen)];
    batch.box = Union(batch.box, box);
    shapes_.push_back({box, batch.lastShape});
    batch.lastShape = static_cast<int>(shapes_.size()) - 1;
    return chosen;
}

// Each quad or fan finds its batch on its own: a run of one texture often ends one element and
// starts the next (a row's inline coin, then the next row's panel), and only the shape that
// overlaps something needs to keep its place.
void HudBatches::Take(QuadBatch& quads, const Texture* texture, int stencilCompare, int stencilReference) {
    if (quads.IsEmpty()) return;
    const auto& vertices = quads.Vertices();
    const auto& indices = quads.Indices();
    const auto& starts = quads.ShapeStarts();
    const size_t firstNewPiece = pieces_.size();
    for (size_t s = 0; s < starts.size(); ++s) {
        const uint32_t begin = starts[s];
        const uint32_t end = s + 1 < starts.size() ? starts[s + 1] : static_cast<uint32_t>(indices.size());
        if (begin >= end) continue;
        const auto [lowest, highest] = std::minmax_element(indices.begin() + begin, indices.begin() + end);
        const uint32_t first = *lowest, count = *highest - *lowest + 1;
        const int batch = BatchFor(texture, stencilCompare, stencilReference, ScreenBox(&vertices[first], count));
        // Shapes next to each other in the same batch share a piece.
        if (pieces_.size() == firstNewPiece || pieces_.back().batch != batch) {
            Piece piece;
            piece.batch = batch;
            piece.firstVertex = static_cast<uint32_t>(vertices_.size());
            piece.firstIndex = static_cast<uint32_t>(indices_.size());
            pieces_.push_back(piece);
        }
        Piece& piece = pieces_.back();
        const uint32_t offset = static_cast<uint32_t>(vertices_.size()) - piece.firstVertex;
        vertices_.insert(vertices_.end(), vertices.begin() + first, vertices.begin() + first + count);
        for (uint32_t i = begin; i < end; ++i) indices_.push_back(indices[i] - first + offset);
        piece.vertexCount += count;
        piece.indexCount += end - begin;
    }
    quads.Clear();
}

void HudBatches::DrawAll(MeshDrawer& drawer, const Material& material) {
    QuadBatch& quads = drawer.Quads();
    for (size_t b = 0; b < batches_.size(); ++b) {
        const Batch& batch = batches_[b];
        for (const Piece& piece : pieces_)
            if (piece.batch == static_cast<int>(b))
                quads.Append(&vertices_[piece.firstVertex], piece.vertexCount, &indices_[piece.firstIndex],
                             piece.indexCount);
        if (batch.stencilCompare >= 0)  // a test was chosen; otherwise the one in force stays
            glStencilFunc(static_cast<GLenum>(batch.stencilCompare), batch.stencilReference, 0xFF);
        drawer.DrawQuads(quads, material, batch.texture, false);
    }
    vertices_.clear();
    indices_.clear();
    pieces_.clear();
    batches_.clear();
    shapes_.clear();
}

}  // namespace mf
