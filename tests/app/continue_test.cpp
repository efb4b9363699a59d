/*
 * Plays scripted runs of the real game on a track whose opening row the test chooses, and checks
 * the state a paid continue leaves the runner in. Each case copies the shipped assets to a
 * temporary folder, rewrites the track there, boots a host on the copy and runs one script: start
 * a run, crash into the row, pay with carrots, look at the runner. The content object has to
 * outlive the host, which reads its assets and keeps its data inside that folder.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "game_host.h"
#include "scenario/scenario_runner.h"
#include "scenes/game_scenes.h"

namespace {

namespace fs = std::filesystem;

// The shipped content with the first patch of the run made of one row: `lanes` at local z 30.
struct OpeningRow {
    fs::path folder;
    explicit OpeningRow(const std::string& lanes) {
        // The process id and the test name keep parallel processes and different tests apart.
        // Cases of one test share the path, so one row's folder must be gone before the next is
        // built; declaring it inside the loop body sees to that.
        folder = fs::temp_directory_path() /
                 ("unicorn-opening-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A leftover folder would make the copy below fail, since fs::copy reports an error when
        // the target file exists.
        fs::remove_all(folder);
        fs::create_directories(folder / "assets");
        for (const auto& file : fs::directory_iterator(defaultAssetsFolder()))
            fs::copy(file.path(), folder / "assets" / file.path().filename());
        nlohmann::json track;
        std::ifstream(folder / "assets" / "track.json") >> track;
        // The nested braces make an array holding one object: for "BBB" it is
        // [{"z":30,"lanes":"BBB"}]. Other patches keep their shipped rows.
        track["sets"][0]["patches"][0]["rows"] = nlohmann::json::array({{{"z", 30}, {"lanes", lanes}}});
        // The temporary stream closes at the end of the statement, so the file is complete before
        // a host reads it.
        std::ofstream(folder / "assets" / "track.json") << track.dump(1);
    }
    ~OpeningRow() { fs::remove_all(folder); }
    std::string assets() const { return (folder / "assets").string(); }
};

// Boots a fresh game at 60 fps with a fixed seed and runs the script on it. False means the start,
// the parse or the run failed, with the reason in error.
bool play(const OpeningRow& content, const std::string& script, std::string& error) {
    const std::string assets = content.assets();
    GameHost host({(content.folder / "data").string(), 60, 7}, [assets](engine::Runtime& rt) { bootGame(rt, assets); });
    if (!host.start()) {
        error = "the game did not start";
        return false;
    }
    auto parsed = ScenarioScript::parse("continue", script, error);
    ScenarioRunner runner(host);
    // A script that did not parse is not run, which keeps the parser's message in error; the host
    // is stopped either way.
    const bool ok = parsed && runner.run(*parsed, error);
    host.stop();
    return ok;
}

// A player who does nothing dies on the hurdle, pays a continue, does nothing for 3 s and is
// still running: the continue cleared whatever killed the runner, wherever it sits.
TEST(ContinueAfterEveryHurdle, DoingNothingForThreeSecondsSurvives) {
    // The hurdle is in the middle of three lanes, where a runner that never moves meets it.
    const struct {
        const char* kind;
        const char* lanes;
    } cases[] = {
        {"block", ".B."}, {"low bar", ".L."},         {"high bar", ".H."}, {"falling tree", ".T."},
        {"mover", ".M."}, {"collapsing road", ".R."}, {"water", ".W."},
    };
    for (const auto& c : cases) {
        const OpeningRow content(c.lanes);
        std::string error;
        // Starting from 3 carrots and ending with 2 shows that a single carrot was spent, and the
        // closed SaveMe dialogue that no second death followed.
        EXPECT_TRUE(play(content,
                         "set int Tutorial 1\n"
                         "set int Policy 1\n"
                         "set int TotalCarrots 3\n"
                         "wait 13.5\n"
                         "tap Canvas/MainMenu/Menu/TapToPlay\n"
                         "wait 4\n"
                         "expect runner.dead == 1\n"
                         "expect active.Canvas/SaveMe == 1\n"
                         "tap Canvas/SaveMe/PayCarrots\n"
                         "wait 0.5\n"
                         "expect state.SaveMeCount == 1\n"
                         "wait 3\n"
                         "expect runner.dead == 0\n"
                         "expect state.IsGameStarted == 1\n"
                         "expect active.Canvas/SaveMe == 0\n"
                         "expect position.y.Unicorn > -0.2\n"
                         "expect setting.int.TotalCarrots == 2\n",
                         error))
            << c.kind << ": " << error;
    }
}

}  // namespace

namespace {

// A move under way when the runner crashes ends with the crash: the continue starts it running
// upright, on the ground, with nothing queued.
TEST(ContinueAfterEveryHurdle, StartsRunningWithNoMoveLeftOver) {
    // The last case blocks all three lanes, so the runner still crashes after leaving the middle
    // one, and it starts farther out to fit two swipes in.
    const struct {
        const char* move;
        const char* lanes;
        float ahead;  // how far the row at local z 30 is when the moves start
        const char* script;
    } cases[] = {
        {"slide", ".B.", 2.6f, "swipe down\nexpect runner.sliding == 1\n"},
        {"jump", ".B.", 2.6f, "swipe up\nexpect runner.jumping == 1\n"},
        {"move queued at the edge", "BBB", 6, "swipe left\nswipe left\nexpect runner.queued == 1\n"},
    };
    for (const auto& c : cases) {
        const OpeningRow content(c.lanes);
        std::string error;
        // The row sits at the track's z plus 30, so 2.6 ahead is reached when the track passes
        // -27.4, and 6 ahead at -24. The second group of checks, one second later, catches a
        // leftover move that only shows after the runner has set off again.
        EXPECT_TRUE(play(content,
                         std::string("set int Tutorial 1\n"
                                     "set int Policy 1\n"
                                     "set int TotalCarrots 3\n"
                                     "wait 13.5\n"
                                     "tap Canvas/MainMenu/Menu/TapToPlay\n"
                                     "until position.z.Track < ") +
                             std::to_string(c.ahead - 30) + " within 5\n" + c.script +
                             "until runner.dead == 1 within 2\n"
                             "until active.Canvas/SaveMe == 1 within 2\n"
                             "tap Canvas/SaveMe/PayCarrots\n"
                             "wait 0.6\n"
                             "expect runner.dead == 0\n"
                             "expect runner.sliding == 0\n"
                             "expect runner.jumping == 0\n"
                             "expect runner.queued == 0\n"
                             "expect runner.lane == 0\n"
                             "wait 1\n"
                             "expect position.y.Unicorn < 0.2\n"
                             "expect runner.sliding == 0\n"
                             "expect runner.lane == 0\n"
                             "expect runner.targetLane == 0\n",
                         error))
            << c.move << ": " << error;
    }
}

}  // namespace
