// Starts the real program in a window (under Xvfb in CI) on a private D-Bus session bus whose
// notification service is a stand-in that writes down what it is sent. Four reminders fell due
// while the game was closed: the start shows one, the latest, in the game's name and with its
// icons, and drops the others.

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/clock/system_clock.h"
#include "support/scratch_folder.h"

// Runs the built program once against a notification service of the test's own and compares what
// that service wrote down with a prepared schedule. The bus object starts the bus, then the
// service, and its ready file tells the test that both are up. The schedule has to be on disk
// before the program starts, and the program finds the bus through its environment. All the
// processes share one scratch folder, which holds the schedule, the logs and the received
// notifications.
extern char** environ;

namespace {

#ifdef NOTIFICATION_DAEMON

// A missing file gives an empty list, so a run that sent nothing fails on the count.
std::vector<std::string> lines(const std::string& path) {
    std::vector<std::string> out;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// Splits at tabs. An empty field between two tabs is kept, but one after a final tab is dropped.
std::vector<std::string> fields(const std::string& line) {
    std::vector<std::string> out;
    std::stringstream in(line);
    for (std::string field; std::getline(in, field, '\t');) out.push_back(field);
    return out;
}

// A session bus of the test's own, with the stand-in notification service on it.
class PrivateNotificationBus {
public:
    explicit PrivateNotificationBus(const std::string& folder) : received_(folder + "/notified.txt") {
        // With --fork the command returns while the bus runs on, so the pid printed after the
        // address is the destructor's only hold on it.
        FILE* bus = popen("dbus-daemon --session --fork --print-address=1 --print-pid=1", "r");
        if (!bus) return;
        char line[512];
        if (std::fgets(line, sizeof line, bus)) address_ = std::string(line).substr(0, std::strlen(line) - 1);
        if (std::fgets(line, sizeof line, bus)) busPid_ = pid_t(std::atoi(line));
        pclose(bus);
        // Without dbus-daemon the shell still starts but prints nothing, so both values stay
        // unset, no service is spawned and ready() stays false.
        if (address_.empty() || busPid_ <= 0) return;
        const std::string variable = "DBUS_SESSION_BUS_ADDRESS=" + address_;
        // The service gets this one variable as its whole environment, nothing inherited from the
        // test.
        char* env[] = {const_cast<char*>(variable.c_str()), nullptr};
        std::string program = NOTIFICATION_DAEMON, out = received_;
        char* argv[] = {program.data(), out.data(), nullptr};
        if (posix_spawn(&daemonPid_, program.c_str(), nullptr, nullptr, argv, env) != 0) daemonPid_ = -1;
        // Waits for the service's ready file, at most 500 times 10 ms, or 5 s.
        for (int i = 0; i < 500 && daemonPid_ > 0 && !std::filesystem::exists(received_ + ".ready"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The service is a child of this process and has to be reaped. The bus forked itself away, so
    // a signal is all it gets.
    ~PrivateNotificationBus() {
        if (daemonPid_ > 0) {
            kill(daemonPid_, SIGTERM);
            waitpid(daemonPid_, nullptr, 0);
        }
        if (busPid_ > 0) kill(busPid_, SIGTERM);
    }
    bool ready() const { return std::filesystem::exists(received_ + ".ready"); }
    const std::string& address() const { return address_; }
    std::vector<std::string> received() const { return lines(received_); }

private:
    std::string received_;
    std::string address_;
    pid_t busPid_ = -1;
    pid_t daemonPid_ = -1;
};

TEST(NotificationsWindow, OneOverdueReminderShowsInTheGamesNameWithItsIcons) {
    const std::string folder = MakeScratchFolder();
    PrivateNotificationBus bus(folder);
    if (!bus.ready()) GTEST_SKIP() << "no dbus-daemon to run a private session bus";

    // The schedule the game left when it was closed: four reminders have fallen due since.
    const int64_t now = platform::SystemClock().localNow().ticks;
    nlohmann::json schedule = {{"channels", nlohmann::json::array()}, {"scheduled", nlohmann::json::array()}};
    // The day number sets the age: at 10,000,000 ticks a second, day7 fell due one day ago and
    // day1 seven days ago, which makes day7 the latest.
    for (int day : {1, 3, 5, 7}) {
        const std::string channel = "day" + std::to_string(day);
        schedule["channels"].push_back({{"id", channel}, {"name", "Reminder, " + channel}});
        schedule["scheduled"].push_back({{"title", "Your unicorn misses you"},
                                         {"text", "Reminder of " + channel},
                                         {"small_icon", "icon_0"},
                                         {"large_icon", "icon_1"},
                                         {"fire_ticks", now - int64_t(8 - day) * 86400 * 10'000'000LL},
                                         {"channel", channel}});
    }
    std::filesystem::create_directories(folder + "/data");
    std::ofstream(folder + "/data/notifications.json") << schedule.dump();

    const std::string command = "DBUS_SESSION_BUS_ADDRESS='" + bus.address() + "' " + UNICORN_PROGRAM +
                                " --seconds 2.5 --seed 1 --size 320x240 --data-dir " + folder + "/data > " + folder +
                                "/out.json 2> " + folder + "/log.txt";
    ASSERT_EQ(std::system(command.c_str()), 0) << "see " << folder << "/log.txt";

    const std::vector<std::string> received = bus.received();
    ASSERT_EQ(received.size(), 1u) << "see " << folder << "/log.txt";
    const std::vector<std::string> sent = fields(received[0]);
    ASSERT_EQ(sent.size(), 5u) << received[0];
    EXPECT_EQ(sent[0], "Unicorn Run") << "the sender";
    EXPECT_EQ(sent[2], "Your unicorn misses you");
    EXPECT_EQ(sent[3], "Reminder of day7") << "the latest of the overdue ones";
    for (auto [uri, name] : {std::pair{sent[1], "icon_0.png"}, std::pair{sent[4], "icon_1.png"}}) {
        ASSERT_EQ(uri.rfind("file:///", 0), 0u) << uri;
        EXPECT_EQ(std::filesystem::path(uri.substr(7)).filename(), name);
        EXPECT_TRUE(std::filesystem::is_regular_file(uri.substr(7))) << uri;
    }
    // A failed ASSERT returns before this, leaving the log its message names.
    RemoveScratchFolder(folder);
}

#endif

}  // namespace
