/*
 * Merges opaque, untextured renderers that have held still into one world-space vertex and index
 * buffer per look. In a frame, Take is called for the renderers to draw, then Draw with the same
 * frame number. Take compares a renderer with its record from the last sighting and, after enough
 * unchanged ones, adds it to its batch's members. Draw rebuilds batches whose member list changed,
 * draws them and drops stale records. A true from Take leaves the model to Draw, so without that
 * call it would be missing from the frame.
 */
#include "backend/still_batches.h"

#include <cstring>

#include "backend/mesh_drawer.h"
#include "platform/mesh.h"
#include "platform/renderers.h"
#include "platform/scene_object.h"

namespace mf {
namespace {

// Half a second at 60 frames a second: a walking animal never joins, a planted tree soon does.
constexpr int kStillFramesToJoin = 30;
constexpr long kForgetAfterFrames = 240;

bool CanBatch(const Material& material) {
    return material.blend == BlendMode::Opaque && !material.texture && !material.overModels &&
           material.shader != Shader::kOutline;
}

// Bitwise, with no tolerance: the smallest drift counts as movement.
bool SameMatrix(const Matrix4x4& a, const Matrix4x4& b) { return std::memcmp(a.m, b.m, sizeof(a.m)) == 0; }

}  // namespace

StillBatches::~StillBatches() {
    for (Batch& batch : batches_)
        DeleteVertexArray(batch.gpu.vertexArray, batch.gpu.vertexBuffer, batch.gpu.indexBuffer);
}

// Tries the slot after the last hit first, which fits at once while the order repeats; otherwise
// searches from the start and appends on a miss. The reference holds only until the next append.
StillBatches::Record& StillBatches::RecordOf(const MeshRenderer& renderer, long frame) {
    if (nextRecord_ >= records_.size() || records_[nextRecord_].renderer != &renderer) {
        nextRecord_ = 0;
        while (nextRecord_ < records_.size() && records_[nextRecord_].renderer != &renderer) ++nextRecord_;
        if (nextRecord_ == records_.size()) records_.push_back(Record{&renderer, 0, 0, {}, {}, 0, frame});
    }
    return records_[nextRecord_++];
}

StillBatches::Look StillBatches::LookOf(const Material& material) {
    return {material.shader, material.color, material.shadowColor};
}

StillBatches::Batch& StillBatches::BatchOf(const Look& look) {
    for (Batch& batch : batches_)
        if (batch.look == look) return batch;
    Batch& batch = batches_.emplace_back();
    batch.look = look;
    batch.material = Material("still batch", look.shader, look.color);
    batch.material.shadowColor = look.shadowColor;
    return batch;
}

bool StillBatches::Take(const MeshRenderer& renderer, const Material& material, long frame) {
    if (!CanBatch(material) || renderer.SharedMaterials().size() != 1) return false;
    const Mesh& mesh = renderer.MeshToDraw();
    if (mesh.IsEmpty() || !mesh.IsWellFormed()) return false;
    Record& record = RecordOf(renderer, frame);
    const Matrix4x4 model = renderer.Object().LocalToWorld();
    const Look look = LookOf(material);
    const bool still = record.meshId == mesh.Id() && record.meshVersion == mesh.Version() &&
                       SameMatrix(record.model, model) && record.look == look;
    // Counts unchanged sightings: a change sets 0, and the 30th unchanged one in a row lets the
    // renderer join.
    record.stillFrames = still ? record.stillFrames + 1 : 0;
    record.meshId = mesh.Id();
    record.meshVersion = mesh.Version();
    record.model = model;
    record.look = look;
    record.seenFrame = frame;
    if (record.stillFrames < kStillFramesToJoin) return false;
    Batch& batch = BatchOf(look);
    // The frame's first member clears the old list; a batch nobody joins keeps its old drawnFrame,
    // so Draw skips it.
    if (batch.drawnFrame != frame) {
        batch.members.clear();
        batch.drawnFrame = frame;
    }
    batch.members.push_back({&renderer, mesh.Id(), mesh.Version()});
    return true;
}

void StillBatches::Build(Batch& batch) {
    vertices_.clear();
    indices_.clear();
    for (const Member& member : batch.members) {
        const Mesh& mesh = member.renderer->MeshToDraw();
        const Matrix4x4 model = member.renderer->Object().LocalToWorld();
        // The inverse transpose keeps normals perpendicular under uneven scale: with scale (2, 1,
        // 1), normal (1, 1, 0) becomes (0.5, 1, 0), which is not renormalised here.
        const Matrix4x4 normalMatrix = model.Inverse().Transposed();
        // Mesh indices count from 0, so after 100 merged vertices a member's index 2 becomes 102.
        const auto first = static_cast<uint32_t>(vertices_.size());
        const auto& positions = mesh.Positions();
        const auto& normals = mesh.Normals();
        const auto& colors = mesh.Colors();
        for (size_t i = 0; i < positions.size(); ++i) {
            GpuMeshCache::Vertex v;
            v.position = model.MultiplyPoint3x4(positions[i]);
            v.normal = normalMatrix.MultiplyVector(i < normals.size() ? normals[i] : Vector3::Up());
            v.color = i < colors.size() ? colors[i] : Color::White();
            vertices_.push_back(v);
        }
        // A mirrored member's triangles turn the other way round, so every outside faces out.
        const bool mirrored = MeshDrawer::IsMirrored(model);
        const auto& indices = mesh.Indices();
        // Leftover indices that make no whole triangle are dropped. Mirrored, 0, 1, 2 is written
        // as 0, 2, 1.
        for (size_t i = 0; i + 2 < indices.size(); i += 3) {
            indices_.push_back(first + indices[i]);
            indices_.push_back(first + indices[mirrored ? i + 2 : i + 1]);
            indices_.push_back(first + indices[mirrored ? i + 1 : i + 2]);
        }
    }
    if (!batch.gpu.vertexArray) CreateVertexArray(batch.gpu.vertexArray, batch.gpu.vertexBuffer, batch.gpu.indexBuffer);
    glBindVertexArray(batch.gpu.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, batch.gpu.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(GpuMeshCache::Vertex)),
                 vertices_.data(), GL_STATIC_DRAW);
    // The element buffer binding belongs to the bound vertex array, so this relies on the bind
    // above.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices_.size() * sizeof(uint32_t)), indices_.data(),
                 GL_STATIC_DRAW);
    glBindVertexArray(0);
    batch.gpu.indexCount = static_cast<GLsizei>(indices_.size());
    batch.built = batch.members;
}

void StillBatches::Draw(MeshDrawer& drawer, long frame) {
    nextRecord_ = 0;
    const Matrix4x4 identity;
    for (Batch& batch : batches_) {
        if (batch.drawnFrame != frame || batch.members.empty()) continue;
        // Order counts too: A, B turning into B, A causes a rebuild.
        if (batch.members != batch.built) {
            Build(batch);
            drawer.CountUpload(vertices_.size() * sizeof(GpuMeshCache::Vertex) + indices_.size() * sizeof(uint32_t));
        }
        drawer.DrawSurface(batch.gpu, identity, batch.material);
    }
    ForgetGone(frame);
}

void StillBatches::ForgetGone(long frame) {
    for (size_t i = 0; i < records_.size();) {
        if (frame - records_[i].seenFrame > kForgetAfterFrames) {
            // The last record fills the gap and i stays put, so the moved one is checked next.
            records_[i] = records_.back();
            records_.pop_back();
        } else {
            ++i;
        }
    }
}

}  // namespace mf
