#pragma once
// Reading the frame back and writing it as a PNG, so anyone can see what a player sees, also on
// a machine with no screen (Xvfb + Mesa).
#include <cstdint>
#include <string>
#include <vector>

namespace mf {

struct PixelImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // top row first, 4 bytes a pixel
};

// Reads the current read framebuffer (the back buffer after a Render) with rows flipped to the
// top-down order image files use.
PixelImage ReadFramebuffer(int width, int height);
bool WritePng(const PixelImage& image, const std::string& path, std::string* error);

}  // namespace mf
