/*
 * Locates the picture promotion's files in the running game's data folder and turns a cached PNG
 * into a sprite. GetSprite chains the steps: GetImagePath names the file, LoadPNG decodes it and
 * SpriteFromTex2d copies it into a sprite. Nothing is cached in memory, so each call reads and
 * decodes the file again.
 */
#include "crosspromo/self_cross_promo_utils.h"

#include "platform/engine/log.h"
#include "platform/engine/runtime.h"
#include "platform/files/data_files.h"

namespace Pelmo::SelfCrossPromo {

namespace {

std::string dataFolder() {
    // Without a current runtime the result is an empty string, so no null pointer is followed.
    engine::Runtime* runtime = engine::Runtime::current();
    return runtime ? runtime->app().persistentDataPath : std::string();
}

}  // namespace

std::string SelfCrossPromoUtils::GetSettingsFilePath() { return platform::files::join(dataFolder(), MORE_APPS_FILENAME); }

bool SelfCrossPromoUtils::ConfigFileExists() { return platform::files::exists(GetSettingsFilePath()); }

std::string SelfCrossPromoUtils::GetImagePath(int index) {
    return platform::files::join(dataFolder(), "SelfCrossPromo_" + std::to_string(index) + ".png");
}

engine::TextureHandle SelfCrossPromoUtils::LoadPNG(const std::string& filePath) {
    if (!platform::files::exists(filePath)) return nullptr;
    const auto bytes = platform::files::read(filePath, kMaxPictureBytes);
    if (!bytes) return nullptr;
    auto texture = engine::Texture2D::create(2, 2);
    if (!texture->loadImage(std::span(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()))) {
        engine::log("SelfCrossPromo: ", filePath, " is not a picture that can be shown");
        return nullptr;
    }
    return texture;
}

engine::SpriteHandle SelfCrossPromoUtils::SpriteFromTex2d(const engine::TextureHandle& texture) {
    // Lets GetSprite pass on a failed load without a test of its own.
    if (!texture) return nullptr;
    auto copy = engine::Texture2D::create(texture->width(), texture->height(), texture->format(), false);
    copy->loadRawTextureData(texture->rawTextureData());
    copy->apply();
    return engine::Sprite::create(copy, engine::Rect{0, 0, float(copy->width()), float(copy->height())},
                                  engine::vec2(0.5f), 40);
}

engine::SpriteHandle SelfCrossPromoUtils::GetSprite(int index) { return SpriteFromTex2d(LoadPNG(GetImagePath(index))); }

}  // namespace Pelmo::SelfCrossPromo
