#pragma once
// A picture in memory and its PNG file: what the window's screenshots and the designers' charts
// are both written as.
#include <cstdint>
#include <string>
#include <vector>

namespace mf {

struct PixelImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // top row first, 4 bytes a pixel
};

bool WritePng(const PixelImage& image, const std::string& path, std::string* error);

}  // namespace mf
