// The real game in a window (under Xvfb in CI) with the window's own services: every page the
// game opens reaches the desktop's page opener, here a stand-in `xdg-open` on PATH that writes
// down what it was asked to open. With no address configured nothing is opened at all.

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "desktop/desktop_app.h"
#include "platform/engine/runtime.h"
#include "platform/engine/stepping.h"
#include "platform/engine/ui/press_button.h"
#include "platform/settings/settings.h"
#include "support/promoted_game.h"
#include "support/scratch_folder.h"

namespace {

using testing_support::PromotedGame;

// A stand-in opener first on PATH for the test's life; opened() reads what it was given.
class StandInOpener {
public:
    StandInOpener() : folder_(MakeScratchFolder()), path_(std::getenv("PATH") ? std::getenv("PATH") : "") {
        const std::string script = folder_ + "/xdg-open";
        std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << folder_ << "/opened.txt'\n";
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        setenv("PATH", (folder_ + ":" + path_).c_str(), 1);
    }
    ~StandInOpener() {
        setenv("PATH", path_.c_str(), 1);
        RemoveScratchFolder(folder_);
    }

    // The addresses opened so far, once `expected` of them arrived or two seconds passed (the
    // openers run as processes of their own).
    std::vector<std::string> opened(size_t expected) const {
        std::vector<std::string> lines;
        for (int i = 0; i < 200; ++i) {
            lines.clear();
            std::ifstream in(folder_ + "/opened.txt");
            for (std::string line; std::getline(in, line);) lines.push_back(line);
            if (lines.size() >= expected && expected > 0) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return lines;
    }

private:
    std::string folder_;
    std::string path_;
};

// Plays the menu in a window and presses the buttons that open pages: the promotion panel's,
// then Settings' rating and privacy links.
void pressPageButtonsInWindow(engine::Runtime& rt) {
    const char* presses[] = {"Canvas/MainMenu/Menu/CrossPromo/PlayBtn", "Canvas/MainMenu/Menu/SettingsButton",
                             "Canvas/MainMenu/Settings/Rate", "Canvas/MainMenu/Settings/Policy"};
    size_t next = 0;
    int frame = 0;
    desktop::DesktopOptions options;
    options.window.width = 960;
    options.window.height = 540;
    options.seconds = float(rt.time().time + 30);  // a bound: the window closes once the presses are done
    options.afterStep = [&] {
        if (++frame % 10 != 0) return;
        if (next == std::size(presses)) {
            rt.quit();
            return;
        }
        EXPECT_TRUE(engine::pressButton(rt, presses[next])) << presses[next];
        ++next;
    };
    ASSERT_NE(desktop::runInWindow(rt, options), desktop::kNoWindow) << "no display: run this test under xvfb-run";
    EXPECT_EQ(next, std::size(presses));
}

TEST(PageOpenerWindow, EveryPageTheGameOpensReachesTheDesktopsOpener) {
    StandInOpener opener;
    engine::Runtime rt;
    PromotedGame game(rt);
    platform::Settings::current().setInt("Tutorial", 1);  // the menu's side buttons show
    game.boot(true);
    game.toMenu();
    engine::seconds(rt, 0.5f, 0.05f);
    pressPageButtonsInWindow(rt);
    const std::vector<std::string> expected = {PromotedGame::storePage(PromotedGame::kAppId),
                                               PromotedGame::storePage(rt.app().identifier),
                                               "http://127.0.0.1:9/privacy"};
    EXPECT_EQ(opener.opened(expected.size()), expected);
}

TEST(PageOpenerWindow, WithNoAddressConfiguredNothingIsOpened) {
    StandInOpener opener;
    engine::Runtime rt;
    PromotedGame game(rt, false);
    platform::Settings::current().setInt("Tutorial", 1);  // the menu's side buttons show
    game.boot(true);
    game.toMenu();
    pressPageButtonsInWindow(rt);
    EXPECT_EQ(opener.opened(0), std::vector<std::string>{});
}

}  // namespace
