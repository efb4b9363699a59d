/*
 * Formats a host's figures as one JSON object on a single line of stdout and flushes it at once.
 */
#include "summary_line.h"

#include <cstdio>

#include "game_host.h"

void printSummaryLine(const GameHost& host, uint64_t seed, double wallSeconds, const std::string& runs) {
    // runs is pasted in unquoted, so it must hold ready-made JSON members and not be empty.
    std::printf("{\"seed\":%llu,\"fps\":%g,\"frames\":%lld,\"game_seconds\":%.3f,\"wall_seconds\":%.3f,%s}\n",
                static_cast<unsigned long long>(seed), double(host.fps()), static_cast<long long>(host.framesRun()),
                host.gameSeconds(), wallSeconds, runs.c_str());
    std::fflush(stdout);
}
