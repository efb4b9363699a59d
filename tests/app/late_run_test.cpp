// Late in a run the track slides fast: every hurdle, gap and pit still has to meet the runner.
// The run is put at a late speed directly rather than played there.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "autoplay.h"
#include "game_host.h"
#include "platform/engine/game_object.h"
#include "platform/engine/physics/capsule_collider.h"
#include "platform/engine/swipe_gesture.h"
#include "platform/engine/transform.h"
#include "platform/engine/ui/press_button.h"
#include "platform/settings/settings.h"
#include "run/game_constant_values.h"
#include "run/main_character_controller.h"
#include "scenes/game_scenes.h"

namespace {
using GCV = GameConstantValues;

// The real game with the tutorial done, in a live run at `speed`.
class LateRun {
public:
    LateRun(float fps, float speed, uint64_t seed = 3)
        : folder_(std::filesystem::temp_directory_path() /
                  ("unicorn-late-" + std::to_string(::getpid()) + "-" + std::to_string(int(fps)))),
          host_({folder_.string(), fps, seed}, [](engine::Runtime& rt) { bootGame(rt, defaultAssetsFolder()); }) {
        std::filesystem::remove_all(folder_);
        EXPECT_TRUE(host_.start());
        platform::Settings::current().setInt("Tutorial", 1);
        EXPECT_TRUE(host_.restart());
        for (int64_t i = 0; i < int64_t(30 * fps) && !GCV::IsGameStarted; ++i) {
            press("Canvas/MainMenu/Privacy/Accept");
            press("Canvas/MainMenu/Menu/TapToPlay");
            host_.frame();
        }
        EXPECT_TRUE(GCV::IsGameStarted);
        setSpeed(speed);
        index(rt().findAnywhere("Track")->transform());
    }
    ~LateRun() {
        host_.stop();
        std::filesystem::remove_all(folder_);
    }

    engine::Runtime& rt() { return host_.runtime(); }
    GameHost& host() { return host_; }
    engine::Transform& runner() { return rt().findAnywhere("Unicorn")->transform(); }

    static void setSpeed(float speed) { GCV::GameSpeed = speed; }
    bool press(const char* path) { return rt().find(path) && engine::pressButton(rt(), path); }

    // Plays `seconds` with a runner that never moves, paying for every continue; counts the
    // obstacles in its lane that went by while it was alive, by name.
    struct Tally {
        int deaths = 0;
        std::vector<std::string> passedAlive;
        std::vector<std::string> killers;
    };
    Tally standStill(double seconds, float speed) {
        Tally tally;
        bool dead = false, paid = false;
        // A continue puts the runner back where it fell, over what killed it: judged a while later.
        float settledAt = 0;
        for (int64_t i = 0; i < int64_t(seconds * host_.fps()); ++i) {
            if (GCV::IsPlayerDead && !dead) {
                ++tally.deaths;
                tally.killers.push_back(nearestObstacle());
                paid = false;
            }
            dead = GCV::IsPlayerDead;
            platform::Settings::current().setInt("TotalCarrots", 1 << 30);
            GCV::TotalCarrots = 1 << 30;
            if (!paid && press("Canvas/SaveMe/PayCarrots")) {
                paid = true;
                setSpeed(speed);
                settledAt = rt().time().time + 3;
            }
            host_.frame();
            if (host_.logCount("Show game fail here") > 0) break;  // a continue was refused: the run is over
            const float x = runner().position().x;
            for (Obstacle& o : obstacles_) {
                const bool shown = o.transform && o.transform->gameObject().activeInHierarchy();
                const float z = shown ? o.transform->position().z : 1e9f;
                if (shown && std::abs(o.transform->position().x - x) < 0.5f && o.lastZ >= o.behind && z < o.behind &&
                    !GCV::IsPlayerDead && GCV::IsGameStarted && rt().time().time > settledAt)
                    tally.passedAlive.push_back(o.transform->gameObject().name());
                o.lastZ = z;
            }
        }
        return tally;
    }

    // The obstacle in the runner's lane nearest to it.
    std::string nearestObstacle() {
        const engine::vec3 at = runner().position();
        std::string best;
        float nearest = 4;
        for (const Obstacle& o : obstacles_) {
            const engine::Transform* t = o.transform.get();
            if (!t || !t->gameObject().activeInHierarchy() || std::abs(t->position().x - at.x) > 0.7f) continue;
            const float d = std::abs(t->position().z - at.z);
            if (d < nearest) {
                nearest = d;
                best = t->gameObject().name();
            }
        }
        return best;
    }

private:
    struct Obstacle {
        engine::Ref<engine::Transform> transform;
        float behind;  // its z once it is wholly behind the runner
        float lastZ = 1e9f;
    };
    void index(engine::Transform& node) {
        const std::string& name = node.gameObject().name();
        if (name == "HighBar" || name == "LowBar" || name == "Block")
            obstacles_.push_back({&node, -1});
        else if (name == "Water")
            obstacles_.push_back({&node, -2.5f});
        else if (name == "Pit")  // under a collapsing road, cleared with the hurdles by a continue
            obstacles_.push_back({&node, -3});
        for (engine::Transform* child : node.children()) index(*child);
    }

    std::filesystem::path folder_;
    GameHost host_;
    std::vector<Obstacle> obstacles_;
};

std::string names(const std::vector<std::string>& list) {
    std::string out;
    for (const std::string& n : list) out += n + " ";
    return out;
}

TEST(LateRun, EveryHurdleGapAndPitInTheLaneMeetsARunnerThatNeverMoves) {
    for (float fps : {60.f, 30.f})
        for (float speed : {0.8f, 1.1f, 1.3f}) {
            LateRun run(fps, speed);
            const LateRun::Tally t = run.standStill(40, speed);
            EXPECT_GT(t.deaths, 3) << fps << " fps, speed " << speed;
            EXPECT_TRUE(t.passedAlive.empty()) << fps << " fps, speed " << speed << ": " << names(t.passedAlive);
        }
}

}  // namespace

TEST(LateRun, TheSpeedRampStandsStillWhileTheRunIsPaused) {
    LateRun run(20, 0.5f);
    ASSERT_TRUE(run.press("Canvas/MainGamePlay/PauseButton"));
    run.host().seconds(600);
    EXPECT_FLOAT_EQ(GCV::GameSpeed, 0.5f);
    ASSERT_TRUE(run.press("Canvas/PauseDialogue/Resume"));
    // The ramp had waited less than one interval before the pause; the 3-2-1 after Resume holds it too.
    run.host().seconds(30.1 + 3 * 0.6);
    EXPECT_NEAR(GCV::GameSpeed, 0.51f, 1e-4f);
}

// The bot ducks by the track a slide covers, so a fast run's bars no longer outlast its slides.
TEST(LateRun, TheBotSlidesUnderEveryHighBarOfAFastRun) {
    for (float speed : {1.0f, 1.3f}) {
        LateRun run(60, speed);
        Autoplay bot(run.host());
        std::vector<std::string> killers;
        bool dead = false;
        for (int i = 0; i < 60 * 60; ++i) {
            bot.frame();
            if (GCV::IsPlayerDead && !dead) killers.push_back(run.nearestObstacle());
            dead = GCV::IsPlayerDead;
            if (GCV::IsGameStarted && !dead) LateRun::setSpeed(speed);
        }
        EXPECT_EQ(std::count(killers.begin(), killers.end(), "HighBar"), 0) << "speed " << speed << ": " << names(killers);
    }
}

// The same seed and the same inputs (none here) play the same run at every frame rate: the same
// deaths at the same obstacles, the same coins, the same score within 1 %.
TEST(LateRun, TheSameRunAtEveryFrameRate) {
    struct Result {
        LateRun::Tally tally;
        int coins;
        float score;
    };
    std::vector<Result> results;
    for (float fps : {60.f, 30.f, 120.f, 240.f}) {
        LateRun run(fps, GCV::StartGameSpeed);
        Result r{run.standStill(90, GCV::StartGameSpeed), GCV::CurrentCoinsCount, GCV::CurrentScore};
        results.push_back(r);
        const Result& at60 = results.front();
        EXPECT_GT(r.tally.deaths, 2) << fps;
        EXPECT_EQ(r.tally.killers, at60.tally.killers) << fps << " fps: " << names(r.tally.killers);
        EXPECT_EQ(r.coins, at60.coins) << fps;
        EXPECT_NEAR(r.score, at60.score, 0.01f * at60.score) << fps;
    }
}

namespace {

// Plays `seconds` with the bot at a speed held where it was put, paying for every continue; the
// obstacles that killed it.
std::vector<std::string> botKillers(LateRun& run, double seconds, float speed) {
    Autoplay bot(run.host());
    std::vector<std::string> killers;
    bool dead = false;
    for (int64_t i = 0; i < int64_t(seconds * run.host().fps()); ++i) {
        platform::Settings::current().setInt("TotalCarrots", 1 << 30);
        GCV::TotalCarrots = 1 << 30;
        bot.frame();
        if (GCV::IsPlayerDead && !dead) killers.push_back(run.nearestObstacle());
        dead = GCV::IsPlayerDead;
        if (GCV::IsGameStarted && !dead) LateRun::setSpeed(speed);
    }
    return killers;
}

}  // namespace

// The bot's slides under the high bars of a fast run: each begun on the road stays on it, the
// lowered shape resting there; one that started inside the road would be pushed up toward the bar.
TEST(LateRun, ASlideBegunOnTheRoadStaysOnItUnderEveryHighBar) {
    for (float fps : {60.f, 30.f})
        for (float speed : {0.7f, 0.9f, 1.1f, 1.3f}) {
            LateRun run(fps, speed);
            const auto& shape = *run.rt().findAnywhere("Unicorn")->getComponent<engine::CapsuleCollider>();
            Autoplay bot(run.host());
            std::vector<std::string> killers;
            bool dead = false, wasSliding = false, fromRoad = false;
            int slides = 0;
            float highest = 0;
            for (int64_t i = 0; i < int64_t(60 * fps); ++i) {
                bot.frame();
                if (GCV::IsPlayerDead && !dead) killers.push_back(run.nearestObstacle());
                dead = GCV::IsPlayerDead;
                if (GCV::IsGameStarted && !dead) LateRun::setSpeed(speed);
                const bool sliding = shape.height() == 0 && !dead;
                if (sliding && !wasSliding) {
                    fromRoad = std::abs(run.runner().position().y) < 0.01f;
                    slides += fromRoad ? 1 : 0;
                }
                if (sliding && fromRoad) highest = std::max(highest, run.runner().position().y);
                wasSliding = sliding;
            }
            EXPECT_GT(slides, 2) << fps << " fps, speed " << speed;
            EXPECT_LT(highest, 0.01f) << fps << " fps, speed " << speed;
            EXPECT_EQ(std::count(killers.begin(), killers.end(), "HighBar"), 0)
                << fps << " fps, speed " << speed << ": " << names(killers);
        }
}

// The bot plans its lane over the time it takes to change lanes, to jump and to land at the
// present speed, with carts closing on it; it survives the run that far in (speed 1.4 is about
// 45 minutes in). Seeds 4, 5, 6 and 8 meet a row of high bars across every lane while sliding,
// where a lane change would stand the runner up under the bar. At 1.4 a water gap with low bars
// 12 units after it takes one jump over both, seed 2 at 30 fps a lane change timed between two
// decisions and seed 1 at 60 fps two lane changes one right after the other.
TEST(LateRun, TheBotSurvivesALateRunAtEverySpeed) {
    const struct {
        float fps, speed;
        uint64_t seed;
        double seconds;
    } cases[] = {{60, 0.7f, 3, 60},   {60, 0.9f, 3, 60},   {60, 1.1f, 3, 60},   {60, 1.3f, 3, 60},
                 {30, 0.7f, 3, 60},   {30, 0.9f, 3, 60},   {30, 1.1f, 3, 60},   {30, 1.3f, 3, 60},
                 {60, 0.9f, 4, 120},  {60, 0.9f, 5, 120},  {60, 0.9f, 6, 120},  {60, 0.9f, 8, 120},
                 {120, 1.4f, 1, 120}, {240, 1.4f, 1, 120}, {120, 1.4f, 3, 120}, {240, 1.4f, 4, 120},
                 {30, 1.4f, 2, 120},  {60, 1.4f, 1, 120}};
    for (const auto& c : cases) {
        LateRun run(c.fps, c.speed, c.seed);
        const std::vector<std::string> killers = botKillers(run, c.seconds, c.speed);
        EXPECT_TRUE(killers.empty()) << c.fps << " fps, speed " << c.speed << ", seed " << c.seed << ": "
                                     << names(killers);
    }
}

// The bot decides on game time, so it plays the same run at every frame rate. Its swipes land on
// frame boundaries, as a player's do, so a detour that only just fits can go either way: at speed
// 0.8 on this seed a score booster at 87 s is taken at 120 and 240 fps and not at 30 or 60 (10 %
// of the score). The game's own part, the same moves at the same moments, is checked exactly below.
TEST(LateRun, TheBotPlaysTheSameRunAtEveryFrameRate) {
    std::vector<float> scores;
    for (float fps : {60.f, 30.f, 120.f, 240.f}) {
        LateRun run(fps, 0.75f);
        Autoplay bot(run.host());
        int deaths = 0;
        for (int64_t i = 0; i < int64_t(90 * fps); ++i) {
            bot.frame();
            deaths += GCV::IsPlayerDead ? 1 : 0;
        }
        EXPECT_EQ(deaths, 0) << fps << " fps";
        scores.push_back(GCV::CurrentScore);
        EXPECT_NEAR(scores.back(), scores.front(), 0.05f * scores.front()) << fps << " fps";
    }
}

// The moves a bot made at 30 fps, made again at the same moments of game time at 30, 60, 120 and
// 240 fps, play the same late run: no death, the same score boosters taken, the same score
// and coins but for a coin grazed in a lane change (the sideways move is drawn frame by frame).
TEST(LateRun, TheSameMovesPlayTheSameLateRunAtEveryFrameRate) {
    struct Move {
        int64_t frame;  // the frame at 30 fps after which it is made
        void (MainCharacterController::*make)(bool);
    };
    struct Played {
        bool died = false;
        int boosters = 0;
        float score = 0;
        int coins = 0;
    };
    auto hero = [](LateRun& run) { return run.rt().findAnywhere("Unicorn")->getComponent<MainCharacterController>(); };
    // A score booster taken shows as the booster going up.
    auto play = [](int64_t frames, auto&& afterFrame) {
        Played p;
        float booster = GCV::ScoreBooster;
        for (int64_t i = 0; i < frames; ++i) {
            afterFrame(i);
            p.died = p.died || GCV::IsPlayerDead;
            p.boosters += GCV::ScoreBooster > booster ? 1 : 0;
            booster = GCV::ScoreBooster;
        }
        p.score = GCV::CurrentScore;
        p.coins = GCV::CurrentCoinsCount;
        return p;
    };
    for (float speed : {0.8f, 1.3f}) {
        std::vector<Move> moves;
        Played byBot;
        {
            LateRun run(30, speed);
            Autoplay bot(run.host());
            MainCharacterController& h = *hero(run);
            byBot = play(90 * 30, [&](int64_t i) {
                const int lane = h.LaneNoNew;
                const bool grounded = h.jumpDone(), sliding = h.sliding();
                bot.frame();
                if (h.LaneNoNew != lane)
                    moves.push_back({i, h.LaneNoNew < lane ? &MainCharacterController::MoveLeft : &MainCharacterController::MoveRight});
                if (grounded && !h.jumpDone()) moves.push_back({i, &MainCharacterController::MoveUp});
                if (!sliding && h.sliding()) moves.push_back({i, &MainCharacterController::MoveDown});
            });
        }
        ASSERT_GT(moves.size(), 30u) << "speed " << speed;
        ASSERT_GT(byBot.boosters, 2) << "speed " << speed;
        for (float fps : {30.f, 60.f, 120.f, 240.f}) {
            LateRun run(fps, speed);
            MainCharacterController& h = *hero(run);
            const int64_t framesPer30 = int64_t(fps) / 30;
            size_t next = 0;
            const Played p = play(int64_t(90 * fps), [&](int64_t i) {
                run.host().frame();
                for (; next < moves.size() && (moves[next].frame + 1) * framesPer30 == i + 1; ++next) (h.*moves[next].make)(true);
            });
            EXPECT_EQ(next, moves.size()) << fps << " fps, speed " << speed;
            EXPECT_FALSE(p.died) << fps << " fps, speed " << speed;
            EXPECT_EQ(p.boosters, byBot.boosters) << fps << " fps, speed " << speed;
            EXPECT_NEAR(p.score, byBot.score, 0.001f * byBot.score) << fps << " fps, speed " << speed;
            EXPECT_NEAR(p.coins, byBot.coins, 3) << fps << " fps, speed " << speed;
        }
    }
}

// A swipe up on the ground always jumps: the ground it takes off from touching it again in the
// next step does not end the jump.
TEST(LateRun, EverySwipeUpOnTheGroundJumps) {
    for (float fps : {30.f, 60.f}) {
        LateRun run(fps, 0.5f);
        engine::SwipeGesture gesture;
        engine::Runtime& rt = run.rt();
        int swipes = 0, failed = 0;
        float swipedAt = -1, top = 0;
        for (int64_t i = 0; i < int64_t(40 * fps); ++i) {
            platform::Settings::current().setInt("TotalCarrots", 1 << 30);
            GCV::TotalCarrots = 1 << 30;
            run.press("Canvas/SaveMe/PayCarrots");
            const float now = rt.time().time;
            const bool live = GCV::IsGameStarted && !GCV::IsPlayerDead;
            if (swipedAt >= 0 && now > swipedAt + 0.35f) {
                if (live) {
                    ++swipes;
                    failed += top < 1.0f ? 1 : 0;
                }
                swipedAt = -1;
            }
            if (live && swipedAt < 0 && !gesture.active() && std::abs(run.runner().position().y) < 0.05f &&
                std::fmod(now, 0.9f) < 1 / fps) {
                gesture.start({rt.screen().width * 0.5f, rt.screen().height * 0.4f}, {0, rt.screen().height * 0.3f}, 4);
                swipedAt = now;
                top = 0;
            }
            gesture.advance(rt.input());
            run.host().frame();
            top = std::max(top, run.runner().position().y);
        }
        EXPECT_GT(swipes, 20) << fps << " fps";
        EXPECT_EQ(failed, 0) << fps << " fps: " << failed << " of " << swipes << " swipes up did not jump";
    }
}
