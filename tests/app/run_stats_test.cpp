/*
 * Plays one scripted session of two runs and checks the totals RunStats reports for it. The
 * scenario runner drives the frames, and the host's after-frame hook lets the statistics observe
 * each of them. The first run is paused, resumed, paused again and left by Home; the second is
 * still going when the summary is read.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "game_host.h"
#include "run_stats.h"
#include "scenario/scenario_runner.h"
#include "scenario/scenario_script.h"
#include "scenes/game_scenes.h"

namespace {

// The summary line counts every run started, however the one before it ended: by a death, or
// left from the pause dialogue by Home.
TEST(RunStats, CountsARunLeftByHomeAndTheNextOne) {
    const auto folder = std::filesystem::temp_directory_path() / ("unicorn-run-stats-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    GameHost host({folder.string(), 60, 1}, [](engine::Runtime& rt) { bootGame(rt, defaultAssetsFolder()); });
    RunStats stats;
    // Installed before the start so that the first frames are observed too.
    host.setAfterFrame([&stats] { stats.frame(); });
    ASSERT_TRUE(host.start());
    std::string error;
    // Resume must not count as a start: if it did, the total would be 3 instead of 2.
    auto script = ScenarioScript::parse("stats",
                                        "set int Tutorial 1\n"
                                        "set int Policy 1\n"
                                        "wait 13.5\n"
                                        "tap Canvas/MainMenu/Menu/TapToPlay\n"
                                        "wait 1.5\n"
                                        "tap Canvas/MainGamePlay/PauseButton\n"
                                        "tap Canvas/PauseDialogue/Resume\n"
                                        "wait 4\n"
                                        "tap Canvas/MainGamePlay/PauseButton\n"
                                        "tap Canvas/PauseDialogue/Home\n"
                                        "wait 2\n"
                                        "tap Canvas/MainMenu/Menu/TapToPlay\n"
                                        "wait 1\n"
                                        "expect state.IsGameStarted == 1\n",
                                        error);
    ASSERT_TRUE(script) << error;
    ScenarioRunner runner(host);
    EXPECT_TRUE(runner.run(*script, error)) << error;
    const std::string summary = stats.json();
    // One substring covers three neighbouring fields, so their order and spacing in the JSON
    // matter here.
    EXPECT_NE(summary.find("\"runs_started\":2,\"deaths\":0,\"continues\":0"), std::string::npos) << summary;
    // The hook refers to stats, which is declared after host and so destroyed before it.
    host.setAfterFrame(nullptr);
    host.stop();
    std::filesystem::remove_all(folder);
}

}  // namespace
