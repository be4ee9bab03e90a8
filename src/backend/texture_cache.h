#pragma once
// GPU copies of the core's textures (the font's glyph atlas, the sprite sets), keyed by texture id
// and uploaded again when the texture's version moves. Unused copies are dropped after a while.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "backend/gl.h"

namespace mf {

class Texture;

class TextureCache {
public:
    TextureCache() = default;
    TextureCache(const TextureCache&) = delete;
    ~TextureCache();

    // The GL texture for `texture`, current as of now; 0 for an empty texture.
    GLuint Prepare(const Texture& texture, long frame);
    void DropUnused(long frame, long keepFrames);
    size_t Size() const { return entries_.size(); }
    // Every byte sent to the GPU so far.
    size_t UploadedBytes() const { return uploadedBytes_; }

private:
    struct Entry {
        uint64_t textureId = 0;
        uint64_t version = 0;
        GLuint name = 0;
        long lastUsedFrame = 0;
    };
    void Upload(const Texture& texture, Entry& entry);

    std::vector<Entry> entries_;
    size_t uploadedBytes_ = 0;
};

}  // namespace mf
