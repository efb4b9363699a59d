#include <gtest/gtest.h>

#include <fstream>

#include "platform/engine/runtime.h"
#include "support/loopback_http_server.h"
#include "support/real_game.h"

namespace {

using testing_support::LoopbackHttpServer;
using testing_support::RealGame;

// Headless frames run far faster than real time: the remote configuration's 10 s time-out would
// pass in a fraction of a second of wall time. A server that takes 2 s of wall time answers well
// within it in a window, and so it must headless.
TEST(ProgramServices, AHeadlessRunFetchesFromASlowServerAsAWindowRunDoes) {
    LoopbackHttpServer* server = nullptr;
    RealGame game({.stored = RealGame::returningPlayer, .beforeBoot = [&server](engine::Runtime& rt) {
                       server = &rt.system<LoopbackHttpServer>();
                       server->route("/config", {.body = R"({"updateCounter": 7, "menu_ads_sequence": 2})",
                                                 .answerAfterMs = 2000});
                       std::ofstream(rt.app().persistentDataPath + "/addresses.json")
                           << R"({"remote_config": ")" << server->url("/config") << R"("})";
                   }});
    game.toMenu();
    ASSERT_NE(server, nullptr);
    EXPECT_EQ(server->received().size(), 1u);
    EXPECT_EQ(game.logCount("remote configuration unreachable"), 0);
    EXPECT_EQ(game.settings().getInt("updateCounter"), 7);
    EXPECT_EQ(game.settings().getInt("menu_ads_sequence"), 2);
}

}  // namespace
