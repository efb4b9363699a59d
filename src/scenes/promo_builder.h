#pragma once
// The promotion of the maker's other games in the scenes, with its content from promo.json: the
// maker's account (name, looping video and icon shown until promoted apps are known), the menu's
// video panel, the loading screen's picture card and the slots kept for later panels.

#include <string>

class AssetNode;
class SceneKit;

namespace engine {
class GameObject;
}

// The loading screen's part: the loader of the promoted apps and their videos, the picture card of
// one promoted app (shown only while ads are on) and the native-ad slot. Hands the maker's account
// to the ad holder of the scene.
void buildLoadingPromotion(SceneKit& kit, engine::GameObject& loadingScreen, const std::string& assetsFolder);

// The main menu's part: the video panel with its button, and the more-games slot.
void buildMenuPromotion(SceneKit& kit, engine::GameObject& menuPage, const std::string& assetsFolder);

// The folder a content file was read from.
std::string assetsFolderOf(const AssetNode& content);
