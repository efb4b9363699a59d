#pragma once
// The one-line JSON summary the program prints when it stops: the seed, the frames and game time
// played, the wall time they took and the runs' figures (run_stats.h).

#include <cstdint>
#include <string>

class GameHost;

void printSummaryLine(const GameHost& host, uint64_t seed, double wallSeconds, const std::string& runs);
