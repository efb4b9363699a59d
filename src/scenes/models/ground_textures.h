#pragma once
// The ground's detail of each look of the track, made in code: asphalt with dashed lane lines and
// paving slabs for the city, a needle-strewn earth path and mossy floor for the forest, a dirt
// path and grass for the meadow, and rippled water for the gaps. Each texture shades its
// surface's colour (mid grey leaves it as it is) and repeats seamlessly every `tile` units along
// the surface's x and z.

#include <string_view>

#include "platform/engine/math.h"
#include "platform/engine/render/texture_2d.h"

struct GroundDetail {
    engine::TextureHandle texture;
    engine::vec2 tile;
    engine::vec2 flow{0};  // repeats a second it drifts along its u and v
};

struct GroundTextures {
    GroundDetail lane, verge;
};

// "city", "forest" or "meadow"; `laneWidth` spans one lane's texture across.
GroundTextures makeGroundTextures(std::string_view scenery, float laneWidth);

// The water in a gap of the road: ripples and a few glints, running sideways under the road.
GroundDetail makeWaterDetail(float laneWidth);
