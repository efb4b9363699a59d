#pragma once
// The promotion's lists live in statics across a test program's tests: each test starts and ends
// with them empty.

#include "crosspromo/gif_cross_promotion_handler_zor.h"
#include "crosspromo/self_cross_promotion_handler.h"

namespace testing_support {

inline void ResetPromotionLists() {
    GifCrossPromotionHandler_ZOR::imagesList.clear();
    GifCrossPromotionHandler_ZOR::videoLinks.clear();
    GifCrossPromotionHandler_ZOR::isLooding = false;
    SelfCrossPromotionHandler::_updatesChecked = false;
}

}  // namespace testing_support
