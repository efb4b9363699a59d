#pragma once
// Measures how hard the content is: N seeded runs headless with the bot at a skill level, each from
// a fresh data folder with the tutorial already done, until its first death (or a time limit).
// Reports survival times (median, 10th and 90th percentile), what killed the runner by hurdle kind
// and patch, and coins a minute; writes the same as JSON and a survival-curve plot (PNG).

#include <string>
#include <vector>

#include "autoplay.h"

struct DifficultyOptions {
    int runs = 20;
    BotSkill skill;
    std::string folder = "difficulty-report";  // where the JSON and the plot go
    double maxSeconds = 300;                    // a run still going then counts as lasting this long
    std::string assets;
};

// Prints the report on stdout; false with `error` when the folder or a run cannot be made.
bool runDifficultyReport(const DifficultyOptions& options, std::string& error);
