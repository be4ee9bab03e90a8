/*
 * Keeps one GL texture per texture id and hands out its name for drawing. Prepare finds or creates
 * the entry, uploads when the versions differ and stamps the frame, which DropUnused later reads
 * to delete idle entries.
 */
#include "backend/texture_cache.h"

#include "platform/texture.h"

namespace mf {

TextureCache::~TextureCache() {
    for (Entry& entry : entries_) glDeleteTextures(1, &entry.name);
}

GLuint TextureCache::Prepare(const Texture& texture, long frame) {
    const size_t expectedBytes = static_cast<size_t>(texture.Width()) * texture.Height() * texture.BytesPerPixel();
    // The size tests come first, so a byte count computed from a negative size is never relied on.
    if (texture.Width() <= 0 || texture.Height() <= 0 || texture.Pixels().size() < expectedBytes) return 0;
    Entry* found = nullptr;
    for (Entry& entry : entries_)
        if (entry.textureId == texture.Id()) found = &entry;
    if (!found) {
        entries_.push_back(Entry{texture.Id(), 0, 0, frame});
        // Taken after the push, which may move the entries.
        found = &entries_.back();
        glGenTextures(1, &found->name);
    }
    if (found->version != texture.Version()) Upload(texture, *found);
    found->lastUsedFrame = frame;
    return found->name;
}

void TextureCache::Upload(const Texture& texture, Entry& entry) {
    glBindTexture(GL_TEXTURE_2D, entry.name);
    // Rows are tightly packed: a 5-pixel Alpha8 row is 5 bytes, while GL's default alignment of 4
    // would step 8.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Rows go up top row first, so a v of 0 samples the image's top row, as the core's uvs expect.
    if (texture.Format() == TextureFormat::Alpha8)
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, texture.Width(), texture.Height(), 0, GL_RED, GL_UNSIGNED_BYTE,
                     texture.Pixels().data());
    else
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.Width(), texture.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     texture.Pixels().data());
    // Only level 0 is uploaded; GL's default minifying filter needs mipmaps and would leave the
    // texture incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    entry.version = texture.Version();
    uploadedBytes_ += texture.Pixels().size();
}

void TextureCache::DropUnused(long frame, long keepFrames) {
    for (size_t i = 0; i < entries_.size();) {
        // With keepFrames 10, an entry last used in frame 5 survives frame 15 and goes in 16.
        if (frame - entries_[i].lastUsedFrame > keepFrames) {
            glDeleteTextures(1, &entries_[i].name);
            entries_[i] = entries_.back();
            entries_.pop_back();
        } else {
            ++i;
        }
    }
}

}  // namespace mf
