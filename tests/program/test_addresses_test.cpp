// Every network address written in the tests, benchmarks and tools is loopback or one of the
// ranges kept for documentation (192.0.2.0/24, 198.51.100.0/24, 203.0.113.0/24), so a reader can
// tell at a glance that nothing real is contacted.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace {

// The fourth part is not asked for, because it cannot change the answer: 127 and 0 pass on the
// first part alone, and the documentation ranges are fixed by their first three.
bool allowed(int a, int b, int c) {
    return a == 127 || a == 0 || (a == 192 && b == 0 && c == 2) || (a == 198 && b == 51 && c == 100) ||
           (a == 203 && b == 0 && c == 113);
}

TEST(TestAddresses, OnlyLoopbackAndDocumentationAddressesAreNamed) {
    // Groups 1 and 6 demand a line edge or a character that is neither digit nor dot, so four
    // parts of a longer dotted number such as 1.2.3.4.5 do not match. The address itself is in
    // groups 2 to 5.
    const std::regex quad(R"((^|[^0-9.])(\d{1,3})\.(\d{1,3})\.(\d{1,3})\.(\d{1,3})($|[^0-9.]))");
    int files = 0;
    for (const char* folder : {"tests", "bench", "tools", "app", "src", "assets"}) {
        const auto root = std::filesystem::path(UNICORN_SOURCE_DIR) / folder;
        if (!std::filesystem::exists(root)) continue;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h" && ext != ".json" && ext != ".sh" &&
                                             ext != ".scenario" && ext != ".txt" && ext != ".md"))
                continue;
            ++files;
            std::ifstream in(entry.path());
            int lineNumber = 0;
            for (std::string line; std::getline(in, line);) {
                ++lineNumber;
                for (std::sregex_iterator m(line.begin(), line.end(), quad), end; m != end; ++m) {
                    const int a = std::stoi((*m)[2]), b = std::stoi((*m)[3]), c = std::stoi((*m)[4]);
                    const int d = std::stoi((*m)[5]);
                    if (a > 255 || b > 255 || c > 255 || d > 255) continue;
                    EXPECT_TRUE(allowed(a, b, c)) << entry.path().string() << ":" << lineNumber << ": " << line;
                }
            }
        }
    }
    // Absent folders are skipped above, so without this floor a wrong source root would scan
    // nothing and pass.
    EXPECT_GT(files, 100);
}

}  // namespace
