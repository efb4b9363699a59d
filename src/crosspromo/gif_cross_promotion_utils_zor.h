#pragma once
// Where the promotion video panel keeps its files in the data folder: the cached descriptor and
// one video per promoted app.

#include <string>

namespace Pelmo::SelfCrossPromo {

class GifCrossPromotionUtils_ZOR {
public:
    static constexpr const char* MORE_APPS_FILENAME = "Pelmo_GifData.json";

    static std::string GetSettingsFilePath(const std::string& persistancePath);
    static bool ConfigFileExists(const std::string& persistancePath);
    // "NativeGifAds_<index>.mp4".
    static std::string GetGifImagePath(int index, const std::string& persistancePath);
};

}  // namespace Pelmo::SelfCrossPromo
