#pragma once
// Reads the window's back buffer into an RGB texture, and saves it as a PNG file.

#include <string>

#include "platform/engine/render/texture_2d.h"

namespace desktop {

engine::TextureHandle captureFramebuffer(int width, int height);
bool writeScreenshot(const std::string& path, int width, int height);

}  // namespace desktop
