#pragma once
// One promoted app as the video panel shows it: its store id, its title and, once a GIF of it has
// been decoded, that GIF's frames.

#include <string>
#include <vector>

#include "platform/engine/render/gif_frames.h"

class GifImagesList {
public:
    std::string bundleId;
    std::string name;
    std::vector<engine::GifFrame> m_gifTextureList;
};
