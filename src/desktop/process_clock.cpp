#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "desktop/frame_report.h"

namespace desktop {

double processCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

double processAgeSeconds() {
    // Field 22 of /proc/self/stat is the start time in clock ticks after boot; the command name
    // before it (in parentheses) may hold spaces, so fields are counted from its end.
    FILE* f = std::fopen("/proc/self/stat", "r");
    if (!f) return 0;
    char line[1024] = {};
    const size_t n = std::fread(line, 1, sizeof line - 1, f);
    std::fclose(f);
    const char* p = std::strrchr(line, ')');
    if (!n || !p) return 0;
    unsigned long long ticks = 0;
    if (std::sscanf(p + 1, " %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %*u %*u %*d %*d %*d %*d %*d %*d %llu", &ticks) != 1)
        return 0;
    timespec boot{};
    clock_gettime(CLOCK_BOOTTIME, &boot);
    const double age = double(boot.tv_sec) + double(boot.tv_nsec) * 1e-9 - double(ticks) / double(sysconf(_SC_CLK_TCK));
    return age > 0 ? age : 0;
}

}  // namespace desktop
