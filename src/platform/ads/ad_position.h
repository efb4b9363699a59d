#pragma once
// Where a banner sits on the screen, and its size.

namespace platform::ads {

enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };
// Standard: the network's fixed banner size. SmartBanner: full width, height adapted to the screen.
enum class AdSize { Banner, SmartBanner };

}  // namespace platform::ads
