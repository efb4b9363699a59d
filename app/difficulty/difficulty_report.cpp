/*
 * Measures how hard the track is by letting a bot play a number of runs, one after another, each
 * in a new GameHost until the first death or a time limit. The outcomes are then reduced to
 * percentiles, a coin rate and counts of the causes of death, which go to the console, a JSON file
 * and a PNG survival curve. The seeds are the run numbers from 1 up, so reports with the same
 * options use the same seeds. Runs share one scratch folder and the static game state in
 * GameConstantValues, so they must not overlap.
 */
#include "difficulty/difficulty_report.h"

#include <stb_image_write.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>

#include "desktop/text_image.h"
#include "game_host.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/runtime.h"
#include "platform/settings/settings.h"
#include "program_boot.h"
#include "run/game_constant_values.h"
#include "track/patch_detailing.h"

namespace {

struct Outcome {
    double seconds = 0;  // from the start of the run to the first death
    // False for a run that reached the time limit, where `seconds` holds that limit, and also for
    // one that never got going, where `seconds` stays 0. `cause` is empty in both cases.
    bool died = false;
    std::string cause;   // "high bar in City 004"
    double coinsPerMinute = 0;
};

// The hurdle kind an object of the built track stands for.
std::string kindOf(const engine::GameObject& o) {
    static const std::map<std::string, std::string> kinds = {
        {"Block", "block"},  {"LowBar", "low bar"}, {"HighBar", "high bar"}, {"Trunk", "falling tree"},
        {"Body", "mover"},   {"Water", "water"},    {"Pit", "collapsed road"}};
    const auto it = kinds.find(o.name());
    // A name not in the table is reported as it stands, so a new kind of hurdle still shows up in
    // the counts under its object name.
    return it == kinds.end() ? o.name() : it->second;
}

std::string patchOf(const engine::Transform& t) {
    // The search starts at the object itself and climbs through its parents, so the closest
    // enclosing patch wins. An object under no patch gives "?".
    for (const engine::Transform* up = &t; up; up = up->parent())
        if (const auto* patch = up->gameObject().getComponent<PatchDetailing>()) return patch->PatchCode;
    return "?";
}

// The deadly volume nearest the runner when it died.
std::string causeOfDeath(engine::Runtime& rt) {
    const engine::GameObject* runner = rt.findWithTag("Player");
    if (!runner) return "unknown";
    const engine::vec3 at = runner->transform().position();
    const engine::GameObject* nearest = nullptr;
    float best = 1e9f;
    for (const char* tag : {"Hurdle", "Water"}) {
        std::vector<engine::GameObject*> found;
        rt.findAllWithTag(tag, found);
        for (const engine::GameObject* o : found) {
            // Distance is taken between transform positions, not between collider surfaces. With
            // the strict comparison below, the first object found wins a tie, and hurdles are
            // searched before water.
            const float d = glm::distance(o->transform().position(), at);
            if (d < best) best = d, nearest = o;
        }
    }
    return nearest ? kindOf(*nearest) + " in patch " + patchOf(nearest->transform()) : "unknown";
}

Outcome playOne(const DifficultyOptions& options, uint64_t seed, const std::string& folder) {
    // Clears leftovers from an earlier run, so that nothing stored there carries over into this
    // one.
    std::filesystem::remove_all(folder);
    GameHost host({folder, 60, seed}, programBoot({options.assets, false, false}));
    Outcome out;
    if (!host.start()) return out;
    platform::Settings::current().setInt("Tutorial", 1);  // the report is about the track after it
    Autoplay bot(host, options.skill, seed);
    using G = GameConstantValues;
    double startedAt = -1;
    // A cap on frames ends the loop even if the run never starts. With maxSeconds at 300 it is
    // (300 + 60) * 60 = 21600 frames.
    const auto limit = int64_t((options.maxSeconds + 60) * 60);
    for (int64_t f = 0; f < limit; ++f) {
        bot.frame();
        const double now = host.gameSeconds();
        // The clock starts on the first frame where the game is running outside the tutorial, so
        // time spent before that does not count as survival. A negative startedAt means this has
        // not happened yet.
        if (startedAt < 0 && G::IsGameStarted && !G::IsToturial) startedAt = now;
        if (startedAt < 0) continue;
        // Tested before the time limit, so a death on the very frame that reaches the limit still
        // counts as a death. The cause has to be looked up here, while the scene still exists,
        // before host.stop().
        if (G::IsPlayerDead) {
            out.died = true;
            out.cause = causeOfDeath(host.runtime());
            out.seconds = now - startedAt;
            break;
        }
        if (now - startedAt >= options.maxSeconds) {
            // Stores the limit itself rather than the measured time, which can overshoot by part
            // of a frame, so all survivors share the same value.
            out.seconds = options.maxSeconds;
            break;
        }
    }
    // For example, 30 coins in 45 seconds is 30 / 0.75 = 40 a minute. A run of no length gives 0
    // instead of dividing by zero.
    out.coinsPerMinute = out.seconds > 0 ? double(G::CurrentCoinsCount) / (out.seconds / 60) : 0;
    host.stop();
    std::filesystem::remove_all(folder);
    return out;
}

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const double at = p * double(v.size() - 1);
    const auto lo = size_t(std::floor(at)), hi = size_t(std::ceil(at));
    return v[lo] + (v[hi] - v[lo]) * (at - double(lo));
}

// The share of runs still alive against time: white background, grey axes with their ticks and
// values, a title, axis titles and a legend, one blue step line.
bool plotSurvival(const std::vector<double>& seconds, double maxSeconds, const std::string& skill,
                  const std::string& path) {
    constexpr int kW = 720, kH = 420, kLeft = 70, kRight = 30, kTop = 50, kBottom = 60;
    // The plot area comes to 620 by 310 pixels, with the time axis at y = 360.
    constexpr int kPlotW = kW - kLeft - kRight, kPlotH = kH - kTop - kBottom;
    std::vector<unsigned char> px(size_t(kW * kH * 3), 255);
    auto put = [&](int x, int y, unsigned char r, unsigned char g, unsigned char b) {
        // Pixels outside the image are dropped, so the drawing loops need no bounds checks of
        // their own.
        if (x < 0 || y < 0 || x >= kW || y >= kH) return;
        unsigned char* p = &px[size_t((y * kW + x) * 3)];
        p[0] = r, p[1] = g, p[2] = b;
    };
    auto grey = [&](int x, int y) { put(x, y, 120, 120, 120); };
    auto text = [&](int x, int y, const std::string& s, float column, float row, int size = 13, bool upright = false) {
        desktop::TextStyle style;
        style.pixelSize = size;
        style.red = style.green = style.blue = 40;
        style.column = column, style.row = row, style.upright = upright;
        return desktop::writeText(px, kW, kH, x, y, s, style);
    };
    const int axisY = kTop + kPlotH;
    for (int x = kLeft; x <= kLeft + kPlotW; ++x) grey(x, axisY);
    for (int y = kTop; y <= axisY; ++y) grey(kLeft, y);
    bool lettered = true;
    for (int tick = 0; tick <= 10; ++tick) {  // a tick every tenth of the time axis
        const int x = kLeft + tick * kPlotW / 10;
        for (int y = axisY; y < axisY + 5; ++y) grey(x, y);
        // `&=` still calls text() after an earlier failure, where `&&` would skip the remaining
        // labels. Missing lettering is logged further down but does not fail the plot.
        lettered &= text(x, axisY + 8, std::to_string(int(std::lround(maxSeconds * tick / 10))), 0.5f, 0);
    }
    for (int tick = 0; tick <= 4; ++tick) {  // and every quarter of the share alive
        // Multiplying before dividing matters in whole numbers: tick 1 gives 310 / 4 = 77 pixels,
        // where 1 / 4 first would give 0.
        const int y = axisY - tick * kPlotH / 4;
        for (int x = kLeft - 5; x < kLeft; ++x) grey(x, y);
        lettered &= text(kLeft - 8, y, std::to_string(tick * 25) + " %", 1, 0.5f);
    }
    lettered &= text(kLeft + kPlotW / 2, kH - 8, "seconds since the run started", 0.5f, 1);
    lettered &= text(14, kTop + kPlotH / 2, "runs still alive", 0.5f, 0.5f, 13, true);
    lettered &= text(kW / 2, 12, "Survival after the tutorial, " + std::to_string(seconds.size()) + " runs", 0.5f, 0, 16);
    // The legend, in the top right corner of the plot.
    for (int x = kLeft + kPlotW - 150; x < kLeft + kPlotW - 126; ++x) put(x, kTop + 12, 40, 90, 220), put(x, kTop + 13, 40, 90, 220);
    lettered &= text(kLeft + kPlotW - 120, kTop + 13, skill + " player", 0, 0.5f);
    if (!lettered) engine::log("The survival plot has no lettering: no font could be opened");

    std::vector<double> sorted = seconds;
    std::sort(sorted.begin(), sorted.end());
    int lastY = kTop;
    for (int x = kLeft; x <= kLeft + kPlotW; ++x) {
        const double t = maxSeconds * double(x - kLeft) / double(kPlotW);
        // Counts the runs that ended strictly before `t`, so those stopped at the time limit still
        // count as alive at the right edge. With runs of 10, 20, 300 and 300 seconds, t = 15 gives
        // one dead and 0.75 alive, which puts y at 360 - 232 = 128.
        const auto dead = double(std::lower_bound(sorted.begin(), sorted.end(), t) - sorted.begin());
        const double alive = sorted.empty() ? 0 : 1 - dead / double(sorted.size());
        const int y = axisY - int(alive * double(kPlotH));
        // Filling from the previous height to the new one joins the steps with vertical strokes.
        // The second pixel below makes the line two pixels thick.
        for (int yy = std::min(y, lastY); yy <= std::max(y, lastY); ++yy) put(x, yy, 40, 90, 220), put(x, yy + 1, 40, 90, 220);
        lastY = y;
    }
    return stbi_write_png(path.c_str(), kW, kH, 3, px.data(), kW * 3) != 0;
}

std::string jsonText(const std::string& s) {
    std::string out = "\"";
    for (char c : s) out += c == '"' || c == '\\' ? std::string("\\") + c : std::string(1, c);
    return out + "\"";
}

}  // namespace

bool runDifficultyReport(const DifficultyOptions& options, std::string& error) {
    std::error_code ec;
    // An existing folder is no error. Doing this first means an unusable path is reported before
    // any time goes into playing.
    std::filesystem::create_directories(options.folder, ec);
    if (ec) {
        error = "cannot make the report folder " + options.folder + ": " + ec.message();
        return false;
    }
    std::vector<Outcome> outcomes;
    // A folder of its own, so reports made at the same time keep apart.
    const std::string scratch =
        (std::filesystem::temp_directory_path() / ("unicorn-difficulty-run-" + std::to_string(::getpid()))).string();
    for (int i = 0; i < options.runs; ++i) outcomes.push_back(playOne(options, uint64_t(i + 1), scratch));

    std::vector<double> seconds, coins;
    std::map<std::string, int> causes;
    for (const Outcome& o : outcomes) {
        seconds.push_back(o.seconds);
        coins.push_back(o.coinsPerMinute);
        // Survivors have no cause, so the death counts can add up to less than the number of runs.
        if (o.died) ++causes[o.cause];
    }
    // Survivors enter with the time limit as their value, so when more than half the runs survive,
    // the median is simply that limit.
    const double median = percentile(seconds, 0.5), p10 = percentile(seconds, 0.1), p90 = percentile(seconds, 0.9);
    double coinsPerMinute = 0;
    // This is the mean of the runs' own rates, so a short run weighs as much as a long one.
    for (double c : coins) coinsPerMinute += c / double(std::max<size_t>(1, coins.size()));

    std::printf("skill %s: %d runs, survival median %.1f s (10th %.1f s, 90th %.1f s; a run ends at %.0f s), %.1f coins a minute\n",
                options.skill.name.c_str(), options.runs, median, p10, p90, options.maxSeconds, coinsPerMinute);
    std::vector<std::pair<std::string, int>> byCount(causes.begin(), causes.end());
    // The map is ordered by cause, so its entries are copied out to rank them by count. Causes
    // with equal counts may come in either order.
    std::sort(byCount.begin(), byCount.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    for (const auto& [cause, n] : byCount) std::printf("  %3d deaths: %s\n", n, cause.c_str());

    // The skill names the files, so reports for different skills can share a folder, while a
    // repeat for the same skill overwrites the earlier one.
    const std::string base = options.folder + "/" + options.skill.name;
    std::ofstream json(base + ".json");
    json << "{\"skill\":" << jsonText(options.skill.name) << ",\"runs\":" << options.runs << ",\"median_seconds\":" << median
         << ",\"p10_seconds\":" << p10 << ",\"p90_seconds\":" << p90 << ",\"max_seconds\":" << options.maxSeconds
         << ",\"coins_per_minute\":" << coinsPerMinute << ",\"survival_seconds\":[";
    // `seconds` is still in the order of play, as the percentiles sorted copies, so entry i
    // belongs to seed i + 1.
    for (size_t i = 0; i < seconds.size(); ++i) json << (i ? "," : "") << seconds[i];
    json << "],\"deaths\":{";
    for (size_t i = 0; i < byCount.size(); ++i) json << (i ? "," : "") << jsonText(byCount[i].first) << ":" << byCount[i].second;
    json << "}}\n";
    // A failed open leaves the stream in a failed state through all the writes above, so it is
    // enough to test it here.
    if (!json) {
        error = "cannot write " + base + ".json";
        return false;
    }
    // If the plot fails, the JSON already written stays in the folder.
    if (!plotSurvival(seconds, options.maxSeconds, options.skill.name, base + "-survival.png")) {
        error = "cannot write " + base + "-survival.png";
        return false;
    }
    std::printf("  written: %s.json, %s-survival.png\n", base.c_str(), base.c_str());
    return true;
}
