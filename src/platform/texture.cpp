#include "platform/texture.h"

#include <atomic>

namespace mf {

namespace {
std::atomic<uint64_t> nextTextureId{1};
}

Texture::Texture(int width, int height, TextureFormat format)
    : id_(nextTextureId++), width_(width > 0 ? width : 1), height_(height > 0 ? height : 1), format_(format) {
    pixels_.assign(static_cast<size_t>(width_) * height_ * BytesPerPixel(), 0);
}

}  // namespace mf
