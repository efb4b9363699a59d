#include <gtest/gtest.h>

#include <fstream>

#include "platform/engine/runtime.h"
#include "support/loopback_http_server.h"
#include "support/real_game.h"

namespace {

using testing_support::LoopbackHttpServer;
using testing_support::RealGame;

// Headless frames run far faster than real time; a server that takes 300 ms of wall time still
// answers within the remote configuration's time-out, as it does in a window.
TEST(ProgramServices, AHeadlessRunFetchesFromASlowServerAsAWindowRunDoes) {
    LoopbackHttpServer* server = nullptr;
    RealGame game({.stored = RealGame::returningPlayer, .beforeBoot = [&server](engine::Runtime& rt) {
                       server = &rt.system<LoopbackHttpServer>();
                       server->route("/config", {.body = R"({"updateCounter": 7, "menu_ads_sequence": 2})",
                                                 .answerAfterMs = 300});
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
