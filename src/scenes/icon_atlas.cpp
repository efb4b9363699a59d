/*
 * Lays the icons out row by row in one pixel buffer, turns that into a single texture and cuts a
 * sprite per name. Drawing and cutting use the same index-to-cell formula. A sprite's slot is its
 * name's index, which is how the lookup finds it.
 */
#include "scenes/icon_atlas.h"

#include <algorithm>
#include <vector>

#include "platform/engine/log.h"
#include "scenes/icon_drawing.h"

namespace {

// Rounds up: 22 names in 4 columns give 25 / 4 = 6 rows, the last one part full.
constexpr int kRows = int(IconAtlas::kNames.size() + IconAtlas::kColumns - 1) / IconAtlas::kColumns;

}  // namespace

std::shared_ptr<IconAtlas> IconAtlas::load(const std::string& folder) {
    auto atlas = std::make_shared<IconAtlas>();
    const int width = kColumns * kCell, height = kRows * kCell;
    std::vector<uint8_t> pixels(size_t(width * height * 4), 0);
    for (size_t i = 0; i < kNames.size(); ++i) {
        const int column = int(i) % kColumns, row = int(i) / kColumns;
        drawIcon(folder + "/" + std::string(kNames[i]) + ".svg", pixels, width, column * kCell, row * kCell);
    }
    atlas->texture_ = engine::Texture2D::create(width, height, engine::TextureFormat::RGBA32, true);
    atlas->texture_->setName("icons");
    atlas->texture_->loadTopDownPixels(pixels);
    atlas->texture_->apply();
    for (size_t i = 0; i < kNames.size(); ++i) {
        const int column = int(i) % kColumns, row = int(i) / kColumns;
        // Texture rows count from the bottom.
        const engine::Rect cell{float(column * kCell), float(height - (row + 1) * kCell), float(kCell), float(kCell)};
        // Index 5 is column 1, row 1, drawn 128 pixels from the top; with a height of 768 its
        // rectangle starts at 768 - 256 = 512.
        atlas->sprites_[i] = engine::Sprite::create(atlas->texture_, cell);
        if (atlas->sprites_[i]) atlas->sprites_[i]->setName(std::string(kNames[i]));
    }
    return atlas;
}

engine::SpriteHandle IconAtlas::sprite(std::string_view name) const {
    const auto it = std::find(kNames.begin(), kNames.end(), name);
    if (it == kNames.end()) {
        engine::log("No icon named ", name);
        return nullptr;
    }
    return sprites_[size_t(it - kNames.begin())];
}
