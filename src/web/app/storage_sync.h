#pragma once
// Keeps the browser's copy of the data folder up to date. The folder is emscripten's IndexedDB
// file system: files change in memory and reach the browser's storage when synced. A sync starts
// after the frames whose commit changed the stored settings, at most every kMinSeconds (the
// page also syncs when it is hidden or closed), so a committed write survives a closed tab.

#include <sys/stat.h>

#include <string>

class GameHost;

class StorageSync {
public:
    static constexpr double kMinSeconds = 0.5;

    explicit StorageSync(const GameHost& host) : host_(host) {}
    // After each frame: syncs when the settings files changed since the last sync.
    void afterFrame();
    // Syncs now.
    void flush();

private:
    struct Stamp {
        long long modified = 0, size = -1;
        bool operator==(const Stamp&) const = default;
    };
    static Stamp stampOf(const std::string& path);

    const GameHost& host_;
    std::string database_, journal_;
    Stamp databaseStamp_, journalStamp_;
    double lastSync_ = 0;
    bool pending_ = false;
};
