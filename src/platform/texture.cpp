#include "platform/texture.h"

#include <atomic>

namespace mf {

namespace {
std::atomic<uint64_t> nextTextureId{1};
}

Texture::Texture(int width, int height, TextureFormat format)
    : id_(nextTextureId++), width_(width > 0 ? width : 1), height_(height > 0 ? height : 1), format_(format) {}

void Texture::PaintLater(Painter painter) {
    pending_.push_back(std::move(painter));
    MarkChanged();
}

void Texture::MakeAndPaintPixels() {
    if (!pixelsMade_) {
        pixels_.assign(static_cast<size_t>(width_) * height_ * BytesPerPixel(), 0);
        pixelsMade_ = true;
    }
    if (pending_.empty()) return;
    // Taken out first: the painters write through EditPixels, which must not paint them again.
    std::vector<Painter> painters = std::move(pending_);
    pending_.clear();
    for (Painter& paint : painters) paint(*this);
    MarkChanged();
}

}  // namespace mf
