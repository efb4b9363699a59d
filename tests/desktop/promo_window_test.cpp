// The real game in a window (under Xvfb in CI) with a promotion served from a loopback server:
// the menu's video panel draws the promoted video's current frame, which moves on as the video
// plays, and the app's title under it.

#include <gtest/gtest.h>

#include <cmath>

#include "crosspromo/gif_cross_promotion_handler_zor.h"
#include "desktop/desktop_app.h"
#include "desktop/screen_capture.h"
#include "platform/engine/runtime.h"
#include "platform/engine/stepping.h"
#include "platform/engine/ui/raw_image.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/text.h"
#include "platform/video/video_player.h"
#include "support/promoted_game.h"

namespace {

using engine::Color;
using testing_support::PromotedGame;

struct Frame {
    engine::TextureHandle screen;
    Color video;  // the video texture's centre when the screen was captured
};

// Pixels of `screen` inside the middle half of `rect` (GL rows, bottom up).
template <class Visit>
void visitInside(const engine::Texture2D& screen, const engine::RectTransform& rect, Visit visit) {
    engine::vec3 c[4];
    rect.worldCorners(c);
    const float w = c[2].x - c[0].x, h = c[2].y - c[0].y;
    for (int y = int(c[0].y + h / 4); y < int(c[2].y - h / 4); ++y)
        for (int x = int(c[0].x + w / 4); x < int(c[2].x - w / 4); ++x)
            if (x >= 0 && y >= 0 && x < screen.width() && y < screen.height()) visit(screen.getPixel(x, y));
}

Color average(const engine::Texture2D& screen, const engine::RectTransform& rect) {
    Color sum(0, 0, 0, 0);
    int n = 0;
    visitInside(screen, rect, [&](Color c) {
        sum.r += c.r, sum.g += c.g, sum.b += c.b;
        ++n;
    });
    return n ? Color(sum.r / float(n), sum.g / float(n), sum.b / float(n), 1) : sum;
}

TEST(PromoWindow, TheMenuPanelDrawsThePlayingPromotedVideoAndItsTitle) {
    engine::Runtime rt;
    PromotedGame game(rt);
    game.boot();
    game.toMenu();
    engine::seconds(rt, 0.5f, 0.05f);
    engine::GameObject* panel = rt.find("Canvas/MainMenu/Menu/CrossPromo");
    ASSERT_NE(panel, nullptr);
    auto* player = panel->getComponent<platform::VideoPlayer>();
    auto* title = panel->transform().find("GameName")->gameObject().getComponent<engine::Text>();
    engine::GameObject& video = panel->transform().find("Screen/PromoImage")->gameObject();
    ASSERT_TRUE(player->isPrepared());
    ASSERT_EQ(player->currentPath(), GifCrossPromotionHandler_ZOR::videoLinks.at(0));
    ASSERT_EQ(title->text, PromotedGame::kAppTitle);

    std::vector<Frame> frames;
    const double start = rt.time().time;
    desktop::DesktopOptions options;
    options.window.width = 960;
    options.window.height = 540;
    options.seconds = float(start + 1.0);
    options.afterStep = [&] {
        // The first drawn frame and one about half a second of video later.
        if (!frames.empty() && (frames.size() > 1 || rt.time().time - start < 0.5)) return;
        const auto& texture = player->targetTexture;
        frames.push_back({desktop::captureFramebuffer(rt.screen().width, rt.screen().height),
                          texture->getPixel(texture->width() / 2, texture->height() / 2)});
    };
    const int rc = desktop::runInWindow(rt, options);
    ASSERT_NE(rc, desktop::kNoWindow) << "no display: run this test under xvfb-run";
    ASSERT_EQ(frames.size(), 2u);

    auto& videoRect = *video.getComponent<engine::RectTransform>();
    Color drawn[2];
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(frames[i].screen);
        drawn[i] = average(*frames[i].screen, videoRect);
        const Color expected = frames[i].video;
        EXPECT_NEAR(drawn[i].r, expected.r, 0.08f) << "frame " << i;
        EXPECT_NEAR(drawn[i].g, expected.g, 0.08f) << "frame " << i;
        EXPECT_NEAR(drawn[i].b, expected.b, 0.08f) << "frame " << i;
        EXPECT_LT(drawn[i].g, 0.3f) << "the clip is red to blue, not the menu behind it";
        EXPECT_GT(drawn[i].r + drawn[i].b, 0.8f);
    }
    EXPECT_GT(std::abs(drawn[1].r - drawn[0].r) + std::abs(drawn[1].b - drawn[0].b), 0.2f)
        << "the drawn frame did not move on";

    // The title is drawn in white over the panel's dark card.
    int white = 0;
    visitInside(*frames[1].screen, *title->gameObject().getComponent<engine::RectTransform>(),
                [&](Color c) { white += c.r > 0.8f && c.g > 0.8f && c.b > 0.8f; });
    EXPECT_GT(white, 15) << "no title text";
}

}  // namespace
