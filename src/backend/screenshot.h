#pragma once
// Reading the frame back and writing it as a PNG, so anyone can see what a player sees, also on
// a machine with no screen (Xvfb + Mesa).
#include "platform/pixel_image.h"

namespace mf {

// Reads the current read framebuffer with rows flipped to the top-down order image files use.
PixelImage ReadFramebuffer(int width, int height);
// Reads the window's back buffer (the frame a Render just drew). A multisampled buffer is resolved
// into a plain one first: OpenGL ES does not let a multisampled buffer be read directly.
PixelImage ReadBackBuffer(int width, int height);

}  // namespace mf
