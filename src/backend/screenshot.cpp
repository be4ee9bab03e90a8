#include "backend/screenshot.h"

#include <cstring>

#include "backend/gl.h"

namespace mf {

PixelImage ReadFramebuffer(int width, int height) {
    PixelImage image;
    if (width <= 0 || height <= 0) return image;
    image.width = width;
    image.height = height;
    const size_t stride = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> bottomUp(stride * static_cast<size_t>(height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    image.rgba.resize(bottomUp.size());
    for (int y = 0; y < height; ++y)
        std::memcpy(&image.rgba[static_cast<size_t>(y) * stride],
                    &bottomUp[static_cast<size_t>(height - 1 - y) * stride], stride);
    // The window's alpha is whatever blending left behind; a screenshot is what the eye sees.
    for (size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
    return image;
}

namespace {

// Resolves a multisampled back buffer into a plain buffer of `format` and reads that. The blit only
// works when the formats match, which the window system does not tell, so the caller tries both.
bool ReadThroughResolve(int width, int height, GLenum format, PixelImage& image) {
    GLuint resolved = 0, colour = 0;
    glGenFramebuffers(1, &resolved);
    glGenRenderbuffers(1, &colour);
    glBindRenderbuffer(GL_RENDERBUFFER, colour);
    glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved);
    glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    bool ok = glGetError() == GL_NO_ERROR;
    if (ok) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, resolved);
        image = ReadFramebuffer(width, height);
        ok = glGetError() == GL_NO_ERROR;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteRenderbuffers(1, &colour);
    glDeleteFramebuffers(1, &resolved);
    return ok;
}

void ClearGlErrors() {
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
    }
}

}  // namespace

PixelImage ReadBackBuffer(int width, int height) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    ClearGlErrors();
    // Most drivers resolve a multisampled window on read; ES itself does not promise it.
    PixelImage image = ReadFramebuffer(width, height);
    GLint sampleBuffers = 0;
    glGetIntegerv(GL_SAMPLE_BUFFERS, &sampleBuffers);
    if (glGetError() == GL_NO_ERROR || sampleBuffers == 0 || width <= 0 || height <= 0) return image;
    for (const GLenum format : {GL_RGBA8, GL_RGB8})
        if (ReadThroughResolve(width, height, format, image)) return image;
    return image;
}

}  // namespace mf
