#pragma once
// Turns walkable ground into the binary tile that the path queries read. Runs only when the
// land changes, so it may allocate freely.
#include <memory>
#include <span>

#include "platform/nav_mesh.h"

namespace mf {

struct NavTileDataDeleter {
    void operator()(unsigned char* data) const;
};

struct NavTileData {
    std::unique_ptr<unsigned char, NavTileDataDeleter> bytes;
    int size = 0;
    int polygonCount = 0;
};

// Empty data (no bytes) when the ground yields no walkable polygon.
NavTileData BuildNavTileData(std::span<const NavGroundPiece> pieces, std::span<const NavTriangleSoup> soups,
                             const NavBuildSettings& settings);

}  // namespace mf
