#pragma once
// Where the promotion picture panel keeps its files in the data folder (the cached descriptor and
// one PNG picture per promoted app), and turning those pictures into sprites.

#include <string>

#include "platform/engine/render/sprite.h"
#include "platform/engine/render/texture_2d.h"

namespace Pelmo::SelfCrossPromo {

class SelfCrossPromoUtils {
public:
    static constexpr const char* MORE_APPS_FILENAME = "Pelmo_SelfCrossPromo.json";
    // Pictures larger than this are not decoded.
    static constexpr size_t kMaxPictureBytes = size_t(2) << 20;

    // Paths in the data folder of the running game.
    static std::string GetSettingsFilePath();
    static bool ConfigFileExists();
    // "SelfCrossPromo_<index>.png".
    static std::string GetImagePath(int index);

    // The picture at `filePath` decoded into a texture; nullptr when it is missing or unreadable.
    static engine::TextureHandle LoadPNG(const std::string& filePath);
    // A copy of `texture` without mipmaps as a sprite of the whole texture, pivot at the centre,
    // 40 pixels per unit; nullptr for no texture.
    static engine::SpriteHandle SpriteFromTex2d(const engine::TextureHandle& texture);
    static engine::SpriteHandle GetSprite(int index);
};

}  // namespace Pelmo::SelfCrossPromo
