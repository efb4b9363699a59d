/*
 * Builds the paths of the video promotion's files under a folder that the caller passes each time,
 * so no state is kept here.
 */
#include "crosspromo/gif_cross_promotion_utils_zor.h"

#include "platform/files/data_files.h"

namespace Pelmo::SelfCrossPromo {

std::string GifCrossPromotionUtils_ZOR::GetSettingsFilePath(const std::string& persistancePath) {
    return platform::files::join(persistancePath, MORE_APPS_FILENAME);
}

bool GifCrossPromotionUtils_ZOR::ConfigFileExists(const std::string& persistancePath) {
    return platform::files::exists(GetSettingsFilePath(persistancePath));
}

// The index is the app's place in the descriptor's list.
std::string GifCrossPromotionUtils_ZOR::GetGifImagePath(int index, const std::string& persistancePath) {
    return platform::files::join(persistancePath, "NativeGifAds_" + std::to_string(index) + ".mp4");
}

}  // namespace Pelmo::SelfCrossPromo
