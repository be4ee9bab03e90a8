/*
 * Turns meshes into vertex arrays ready to draw and keeps them between frames. Prepare finds or
 * creates the entry for a mesh and uploads only when the stored version differs; an upload merges
 * the mesh's separate arrays into interleaved vertices, adds the hull normals and writes both
 * buffers. The scratch vectors are shared by all uploads, so each step relies on the one before it
 * having filled them. Creating, uploading and freeing all need the GL context to be current.
 */
#include "backend/gpu_mesh_cache.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "platform/mesh.h"

namespace mf {
namespace {

// Positions closer than this count as the same corner when averaging outline normals.
constexpr float kWeldGrid = 1e-4f;

struct AttributeLayout {
    GLuint slot;
    GLint components;
    size_t offset;
};

using V = GpuMeshCache::Vertex;
constexpr AttributeLayout kVertexLayout[] = {
    {GpuMeshCache::kPosition, 3, offsetof(V, position)},     {GpuMeshCache::kNormal, 3, offsetof(V, normal)},
    {GpuMeshCache::kColor, 4, offsetof(V, color)},           {GpuMeshCache::kUv, 2, offsetof(V, uv)},
    {GpuMeshCache::kHullNormal, 3, offsetof(V, hullNormal)},
};

// Fresh contents, or the same bytes rewritten in place while they still fit: a mesh that changes
// every frame keeps its buffers.
template <class Element>
void WriteBuffer(GLenum target, const std::vector<Element>& elements, size_t& capacity, bool fresh) {
    // Capacity counts elements, not bytes, and stays at its high mark: 80 elements written over
    // 100 leave the last 20 stale, which is harmless because draws go by indexCount.
    const GLsizeiptr bytes = static_cast<GLsizeiptr>(elements.size() * sizeof(Element));
    if (elements.size() > capacity || fresh) {
        glBufferData(target, bytes, elements.data(), GL_DYNAMIC_DRAW);
        capacity = elements.size();
    } else {
        glBufferSubData(target, 0, bytes, elements.data());
    }
}

}  // namespace

void CreateVertexArray(GLuint& vertexArray, GLuint& vertexBuffer, GLuint& indexBuffer) {
    glGenVertexArrays(1, &vertexArray);
    glGenBuffers(1, &vertexBuffer);
    glGenBuffers(1, &indexBuffer);
    // The vertex array records the index buffer binding, and each attribute pointer records the
    // array buffer bound at that moment, so both buffers must be bound before the loop.
    glBindVertexArray(vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    for (const AttributeLayout& attribute : kVertexLayout) {
        glEnableVertexAttribArray(attribute.slot);
        glVertexAttribPointer(attribute.slot, attribute.components, GL_FLOAT, GL_FALSE, sizeof(V),
                              reinterpret_cast<void*>(attribute.offset));
    }
    glBindVertexArray(0);
}

void DeleteVertexArray(GLuint& vertexArray, GLuint& vertexBuffer, GLuint& indexBuffer) {
    if (vertexArray) glDeleteVertexArrays(1, &vertexArray);
    if (vertexBuffer) glDeleteBuffers(1, &vertexBuffer);
    if (indexBuffer) glDeleteBuffers(1, &indexBuffer);
    vertexArray = vertexBuffer = indexBuffer = 0;
}

GpuMeshCache::~GpuMeshCache() {
    for (GpuMesh& gpu : entries_) Release(gpu);
}

void GpuMeshCache::Release(GpuMesh& gpu) {
    DeleteVertexArray(gpu.vertexArray, gpu.vertexBuffer, gpu.indexBuffer);
    gpu = GpuMesh{};
}

GpuMesh& GpuMeshCache::Find(uint64_t meshId) {
    for (GpuMesh& gpu : entries_)
        if (gpu.meshId == meshId) return gpu;
    entries_.push_back(GpuMesh{});
    GpuMesh& gpu = entries_.back();
    gpu.meshId = meshId;
    CreateVertexArray(gpu.vertexArray, gpu.vertexBuffer, gpu.indexBuffer);
    return gpu;
}

// The result points into entries_, so it holds only until a later call adds or drops an entry.
const GpuMesh* GpuMeshCache::Prepare(const Mesh& mesh, long frame) {
    if (mesh.IsEmpty() || !mesh.IsWellFormed()) return nullptr;
    GpuMesh& gpu = Find(mesh.Id());
    if (gpu.version != mesh.Version()) Upload(mesh, gpu);
    gpu.lastUsedFrame = frame;
    return &gpu;
}

void GpuMeshCache::DropUnused(long frame, long keepFrames) {
    for (size_t i = 0; i < entries_.size();) {
        // With keepFrames 300 at frame 500, an entry last used at 200 stays and one from 199 goes.
        if (frame - entries_[i].lastUsedFrame > keepFrames) {
            Release(entries_[i]);
            // The last entry fills the gap, handing over its GL names, and i stays put so that the
            // moved entry is checked too.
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
        // Arrays shorter than the positions are filled with defaults. hullNormal still holds old
        // scratch data here until the averaging pass overwrites it.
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
        // Rounding to grid cells gives an exact key despite float noise: 0.50002 and 0.49998 both
        // become 5000.
        corners_[i] = {std::lround(p.x / kWeldGrid), std::lround(p.y / kWeldGrid), std::lround(p.z / kWeldGrid)};
    }
    // Sorting indices rather than vertices puts equal corners side by side while the vertex order,
    // which the mesh's indices refer to, stays intact.
    std::sort(order_.begin(), order_.end(), [this](uint32_t a, uint32_t b) { return corners_[a] < corners_[b]; });
    for (size_t start = 0; start < count;) {
        const Corner key = corners_[order_[start]];
        size_t end = start;
        Vector3 sum;
        // Each distinct face direction counts once, so a corner of a box points out diagonally
        // even when one face was split into many triangles.
        while (end < count && corners_[order_[end]] == key) {
            const Vector3 n = vertices_[order_[end]].normal;
            bool seen = false;
            // A box corner with normals along x, y and z sums to (1, 1, 1), or about 0.577 per
            // axis once normalized; counting a second x triangle would tilt it to (2, 1, 1).
            for (size_t k = start; k < end && !seen; ++k) seen = Vector3::Dot(vertices_[order_[k]].normal, n) > 0.999f;
            if (!seen) sum += n;
            ++end;
        }
        // Opposite normals, as on a two-sided sheet, cancel to nearly zero and cannot be
        // normalized, so the whole group takes its first vertex's normal and still moves together.
        const Vector3 hull = sum.SqrMagnitude() > 1e-8f ? sum.Normalized() : vertices_[order_[start]].normal;
        for (size_t k = start; k < end; ++k) vertices_[order_[k]].hullNormal = hull;
        start = end;
    }
}

void GpuMeshCache::Upload(const Mesh& mesh, GpuMesh& gpu) {
    BuildVertices(mesh);
    AverageNormalsAtSharedPositions();
    const auto& indices = mesh.Indices();
    const bool firstUpload = gpu.version == 0;
    // This also brings back the index buffer binding; the array buffer is not part of that state
    // and is bound separately.
    glBindVertexArray(gpu.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
    WriteBuffer(GL_ARRAY_BUFFER, vertices_, gpu.vertexCapacity, firstUpload);
    WriteBuffer(GL_ELEMENT_ARRAY_BUFFER, indices, gpu.indexCapacity, firstUpload);
    glBindVertexArray(0);
    gpu.indexCount = static_cast<GLsizei>(indices.size());
    gpu.version = mesh.Version();
    uploadedBytes_ += vertices_.size() * sizeof(Vertex) + indices.size() * sizeof(uint32_t);
}

}  // namespace mf
