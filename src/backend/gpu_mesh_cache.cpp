#include "backend/gpu_mesh_cache.h"

#include <algorithm>
#include <cstddef>
#include <cmath>

#include "platform/mesh.h"

namespace mf {
namespace {

// Positions closer than this count as the same corner when averaging outline normals.
constexpr float kWeldGrid = 1e-4f;

void DescribeAttributes() {
    using V = GpuMeshCache::Vertex;
    const GLsizei stride = sizeof(V);
    glEnableVertexAttribArray(GpuMeshCache::kPosition);
    glVertexAttribPointer(GpuMeshCache::kPosition, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(V, position)));
    glEnableVertexAttribArray(GpuMeshCache::kNormal);
    glVertexAttribPointer(GpuMeshCache::kNormal, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(V, normal)));
    glEnableVertexAttribArray(GpuMeshCache::kColor);
    glVertexAttribPointer(GpuMeshCache::kColor, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(V, color)));
    glEnableVertexAttribArray(GpuMeshCache::kUv);
    glVertexAttribPointer(GpuMeshCache::kUv, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(V, uv)));
    glEnableVertexAttribArray(GpuMeshCache::kHullNormal);
    glVertexAttribPointer(GpuMeshCache::kHullNormal, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(V, hullNormal)));
}

}  // namespace

GpuMeshCache::~GpuMeshCache() {
    for (GpuMesh& gpu : entries_) Release(gpu);
}

void GpuMeshCache::Release(GpuMesh& gpu) {
    if (gpu.vertexArray) glDeleteVertexArrays(1, &gpu.vertexArray);
    if (gpu.vertexBuffer) glDeleteBuffers(1, &gpu.vertexBuffer);
    if (gpu.indexBuffer) glDeleteBuffers(1, &gpu.indexBuffer);
    gpu = GpuMesh{};
}

GpuMesh& GpuMeshCache::Find(uint64_t meshId) {
    for (GpuMesh& gpu : entries_)
        if (gpu.meshId == meshId) return gpu;
    entries_.push_back(GpuMesh{});
    GpuMesh& gpu = entries_.back();
    gpu.meshId = meshId;
    glGenVertexArrays(1, &gpu.vertexArray);
    glGenBuffers(1, &gpu.vertexBuffer);
    glGenBuffers(1, &gpu.indexBuffer);
    glBindVertexArray(gpu.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
    DescribeAttributes();
    glBindVertexArray(0);
    return gpu;
}

const GpuMesh* GpuMeshCache::Prepare(const Mesh& mesh, long frame) {
    if (mesh.IsEmpty() || !mesh.IsWellFormed()) return nullptr;
    GpuMesh& gpu = Find(mesh.Id());
    if (gpu.version != mesh.Version()) Upload(mesh, gpu);
    gpu.lastUsedFrame = frame;
    return &gpu;
}

void GpuMeshCache::DropUnused(long frame, long keepFrames) {
    for (size_t i = 0; i < entries_.size();) {
        if (frame - entries_[i].lastUsedFrame > keepFrames) {
            Release(entries_[i]);
            entries_[i] = entries_.back();
            entries_.pop_back();
        } else {
            ++i;
        }
    }
}

void GpuMeshCache::BuildVertices(const Mesh& mesh) {
    const size_t count = mesh.VertexCount();
    vertices_.resize(count);
    const auto& positions = mesh.Positions();
    const auto& normals = mesh.Normals();
    const auto& colors = mesh.Colors();
    const auto& uvs = mesh.Uvs();
    for (size_t i = 0; i < count; ++i) {
        Vertex& v = vertices_[i];
        v.position = positions[i];
        v.normal = i < normals.size() ? normals[i] : Vector3::Up();
        v.color = i < colors.size() ? colors[i] : Color::White();
        v.uv = i < uvs.size() ? uvs[i] : Vector2{};
    }
}

void GpuMeshCache::AverageNormalsAtSharedPositions() {
    const size_t count = vertices_.size();
    order_.resize(count);
    corners_.resize(count);
    for (size_t i = 0; i < count; ++i) {
        order_[i] = static_cast<uint32_t>(i);
        const Vector3 p = vertices_[i].position;
        corners_[i] = {std::lround(p.x / kWeldGrid), std::lround(p.y / kWeldGrid),
                       std::lround(p.z / kWeldGrid)};
    }
    std::sort(order_.begin(), order_.end(),
              [this](uint32_t a, uint32_t b) { return corners_[a] < corners_[b]; });
    for (size_t start = 0; start < count;) {
        const Corner key = corners_[order_[start]];
        size_t end = start;
        Vector3 sum;
        // Each distinct face direction counts once, so a corner of a box points out diagonally
        // even when one face was split into many triangles.
        while (end < count && corners_[order_[end]] == key) {
            const Vector3 n = vertices_[order_[end]].normal;
            bool seen = false;
            for (size_t k = start; k < end && !seen; ++k)
                seen = Vector3::Dot(vertices_[order_[k]].normal, n) > 0.999f;
            if (!seen) sum += n;
            ++end;
        }
        const Vector3 hull = sum.SqrMagnitude() > 1e-8f ? sum.Normalized() : vertices_[order_[start]].normal;
        for (size_t k = start; k < end; ++k) vertices_[order_[k]].hullNormal = hull;
        start = end;
    }
}

void GpuMeshCache::Upload(const Mesh& mesh, GpuMesh& gpu) {
    BuildVertices(mesh);
    AverageNormalsAtSharedPositions();
    const auto& indices = mesh.Indices();
    glBindVertexArray(gpu.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
    const GLsizeiptr vertexBytes = static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex));
    const GLsizeiptr indexBytes = static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t));
    // A mesh that changes every frame keeps its buffers and rewrites them in place.
    if (vertices_.size() > gpu.vertexCapacity || gpu.version == 0) {
        glBufferData(GL_ARRAY_BUFFER, vertexBytes, vertices_.data(), GL_DYNAMIC_DRAW);
        gpu.vertexCapacity = vertices_.size();
    } else {
        glBufferSubData(GL_ARRAY_BUFFER, 0, vertexBytes, vertices_.data());
    }
    if (indices.size() > gpu.indexCapacity || gpu.version == 0) {
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, indexBytes, indices.data(), GL_DYNAMIC_DRAW);
        gpu.indexCapacity = indices.size();
    } else {
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, indexBytes, indices.data());
    }
    glBindVertexArray(0);
    gpu.indexCount = static_cast<GLsizei>(indices.size());
    gpu.version = mesh.Version();
}

}  // namespace mf
