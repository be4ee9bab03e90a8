#pragma once
// Opaque models that have stood still for a while, drawn as one mesh per look: the farm's ground,
// tiles, pads and resting trees become a few draws instead of one each. A model that moves, or
// whose mesh or look changes, leaves its batch that frame and is drawn on its own; it joins again
// once it has been still for a while, and a batch whose members change is built again. Models
// with a texture, the outline look or a see-through material always draw on their own.
#include <cstdint>
#include <vector>

#include "backend/gpu_mesh_cache.h"
#include "platform/material.h"
#include "platform/matrix4x4.h"

namespace mf {

class MeshDrawer;
class MeshRenderer;

class StillBatches {
public:
    StillBatches() = default;
    StillBatches(const StillBatches&) = delete;
    ~StillBatches();

    // Notes `renderer` drawn with `material` this frame; true when a batch draws it, so the caller
    // must not.
    bool Take(const MeshRenderer& renderer, const Material& material, long frame);
    // Builds what changed and draws every batch that has members this frame.
    void Draw(MeshDrawer& drawer, long frame);

private:
    // What a batched draw of a material shows; materials alike in all of it share a batch.
    struct Look {
        ShaderId shader;
        Color color, shadowColor;
        bool operator==(const Look&) const = default;
    };
    struct Record {
        const MeshRenderer* renderer = nullptr;
        uint64_t meshId = 0, meshVersion = 0;
        Matrix4x4 model;
        Look look;
        int stillFrames = 0;
        long seenFrame = 0;
    };
    struct Member {
        const MeshRenderer* renderer = nullptr;
        uint64_t meshId = 0, meshVersion = 0;
        bool operator==(const Member&) const = default;
    };
    struct Batch {
        Look look;
        Material material;                   // drawn with: the look's shader and colours
        std::vector<Member> members, built;  // this frame's; those the buffers hold
        GpuMesh gpu;
        long drawnFrame = -1;
    };

    Record& RecordOf(const MeshRenderer& renderer, long frame);
    static Look LookOf(const Material& material);
    Batch& BatchOf(const Look& look);
    void Build(Batch& batch);
    void ForgetGone(long frame);

    std::vector<Record> records_;
    size_t nextRecord_ = 0;  // the renderers come in the same order frame after frame
    std::vector<Batch> batches_;
    std::vector<GpuMeshCache::Vertex> vertices_;
    std::vector<uint32_t> indices_;
};

}  // namespace mf
