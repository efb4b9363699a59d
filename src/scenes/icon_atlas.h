#pragma once
// The game's icons: one SVG file per icon under assets/icons/, drawn once at load (icon_drawing.h) into a
// single texture of square cells, so that every icon on screen shares one texture and stays sharp
// up to the cell's size.

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/render/sprite.h"
#include "platform/engine/render/texture_2d.h"
#include "scenes/icon_drawing.h"

class IconAtlas {
public:
    static constexpr int kCell = kIconCell;
    static constexpr int kColumns = 4;
    static constexpr std::array<std::string_view, 22> kNames = {
        "coin",     "apple",     "carrot", "score", "multiplier", "magnet", "booster",   "video",     "settings",
        "sound_on", "sound_off", "pause",  "back",  "close",      "lock",   "tick",      "coin_turn", "coin_edge",
        "hand",     "star",      "sparkle", "unicorn"};

    // Draws every icon of kNames from `folder`/NAME.svg. A missing or broken file is logged and
    // leaves its cell empty; the other icons still load.
    static std::shared_ptr<IconAtlas> load(const std::string& folder);

    // The named icon's sprite; nullptr (with a log line) for a name the atlas does not know.
    engine::SpriteHandle sprite(std::string_view name) const;
    const engine::TextureHandle& texture() const { return texture_; }

private:
    engine::TextureHandle texture_;
    std::array<engine::SpriteHandle, kNames.size()> sprites_;
};
