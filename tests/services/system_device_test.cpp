/*
 * Runs platform::SystemDevice against a small shell script used as its opener and checks what the
 * script is handed. The script writes its argument count and then its arguments to a file. Each
 * case calls the device, waits for the child processes to end, and then reads that file or checks
 * that it does not exist.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/device/system_device.h"

namespace {

// An opener that writes the arguments it got, one per line, to a file beside it.
struct OpenerFixture : ::testing::Test {
    // One folder per test process: CTest runs the cases side by side.
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("unicorn-opener-test-" + std::to_string(::getpid()));
    std::filesystem::path script = folder / "opener";
    std::filesystem::path out = folder / "arguments";

    void SetUp() override {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        // The count comes first so that a split or an extra argument shows: one address gives the
        // lines "1" and the address.
        std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" << out.string() << "'\n";
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    // No file gives no lines, so a script that never ran fails a comparison with an expected list.
    std::vector<std::string> arguments() {
        std::ifstream in(out);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
};

TEST_F(OpenerFixture, WebAddressGoesToTheOpenerAsOneArgument) {
    platform::SystemDevice device(script.string());
    // A shell reading this text would run the touch and leave the file "pwned" behind; ${IFS}
    // supplies its space without a literal blank in the address.
    const std::string url = "http://127.0.0.1/page?a=1&b=$(touch${IFS}" + (folder / "pwned").string() + ");c=`id`";
    device.openUrl(url);
    ASSERT_EQ(device.requests().size(), 1u);
    // The opener ran once; wait for it to finish writing.
    int status = 0;
    // waitpid returns -1 once no child is left, which ends the loop.
    while (waitpid(-1, &status, 0) > 0) {
    }
    EXPECT_EQ(arguments(), (std::vector<std::string>{"1", url}));
    EXPECT_FALSE(std::filesystem::exists(folder / "pwned"));
}

TEST_F(OpenerFixture, OtherAddressesNeverReachTheOpener) {
    platform::SystemDevice device(script.string());
    for (const char* url :
         {"file:///etc/passwd", "javascript:alert(1)", "", "-x http://127.0.0.1/", "http://127.0.0.1/a b"})
        device.openUrl(url);
    // An opener started by mistake must finish before its file is looked for, or the check could
    // pass too early.
    while (waitpid(-1, nullptr, 0) > 0) {
    }
    EXPECT_FALSE(std::filesystem::exists(out));
}

TEST_F(OpenerFixture, ShareOpensTheFolderAndNamesTheFile) {
    platform::SystemDevice device(script.string());
    const auto picture = folder / "shot.png";
    std::ofstream(picture) << "png";
    device.share("Beat my score!", picture.string());
    while (waitpid(-1, nullptr, 0) > 0) {
    }
    // The opener gets the folder that holds the picture, not the picture itself.
    EXPECT_EQ(arguments(), (std::vector<std::string>{"1", folder.string()}));
    ASSERT_FALSE(device.requests().empty());
    EXPECT_EQ(device.requests().back().kind, platform::DeviceRequest::Kind::Toast);
    EXPECT_EQ(device.requests().back().text, "Saved to " + picture.string());
}

}  // namespace
