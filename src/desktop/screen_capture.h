#pragma once
// Reads the window's back buffer into an RGB texture, and saves it as a PNG file.

#include <string>

#include "platform/engine/render/texture_2d.h"

namespace desktop {

engine::TextureHandle captureFramebuffer(int width, int height);
bool writeScreenshot(const std::string& path, int width, int height);
// The depth buffer at a pixel (from the bottom left): 1 where nothing but the sky was drawn.
float depthAt(int x, int y);

}  // namespace desktop
