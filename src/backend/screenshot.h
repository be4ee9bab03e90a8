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

// Reads the current read framebuffer with rows flipped to the top-down order image files use.
PixelImage ReadFramebuffer(int width, int height);
// Reads the window's back buffer (the frame a Render just drew). A multisampled buffer is resolved
// into a plain one first: OpenGL ES does not let a multisampled buffer be read directly.
PixelImage ReadBackBuffer(int width, int height);
bool WritePng(const PixelImage& image, const std::string& path, std::string* error);

}  // namespace mf
