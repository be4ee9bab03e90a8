/*
 * Encodes an RGBA picture held in memory as a PNG through stb_image_write, reporting failure by
 * returning false with an optional message.
 */
#include "platform/pixel_image.h"

#include <cerrno>
#include <cstring>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace mf {

bool WritePng(const PixelImage& image, const std::string& path, std::string* error) {
    if (image.width <= 0 || image.height <= 0) {
        if (error) *error = "nothing has been rendered yet";
        return false;
    }
    // Cleared first, so a stale code from an earlier call is not given as this write's reason.
    errno = 0;
    const int ok = stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4);
    if (!ok) {
        if (error) *error = "cannot write " + path + (errno ? std::string(": ") + std::strerror(errno) : "");
        return false;
    }
    return true;
}

}  // namespace mf
