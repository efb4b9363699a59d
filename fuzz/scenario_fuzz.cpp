// Scenario scripts: every line is checked before anything runs; text that is not a script is
// refused with its line named.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_support.h"
#include "scenario/scenario_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::scratchFolder();
    std::string error;
    const auto script = ScenarioScript::parse("fuzz", std::string(reinterpret_cast<const char*>(data), size), error);
    if (!script && error.rfind("fuzz:", 0) != 0) std::abort();
    // Whatever is taken stays inside the stated ranges.
    if (script)
        for (const ScenarioCommand& c : script->commands)
            if (c.number < 0 || c.number > kMaxClockSeconds) std::abort();
    return 0;
}
