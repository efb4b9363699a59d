// unicorn-run: the game's program.

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/engine/log.h"
#include "smoke_demo.h"

int main(int argc, char** argv) {
    float seconds = 4;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) {
            char* end = nullptr;
            seconds = std::strtof(argv[++i], &end);
            if (!end || *end || seconds <= 0) {
                engine::log("--seconds needs a positive number, got '", argv[i], "'");
                return 2;
            }
        } else {
            engine::log("unknown option '", argv[i], "' (known: --seconds N)");
            return 2;
        }
    }
    return runSmokeDemo(seconds);
}
