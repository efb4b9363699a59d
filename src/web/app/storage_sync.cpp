/*
 * Watches the settings file and its journal for changes by time and size, and asks the page to
 * sync when one is pending.
 */
#include "storage_sync.h"

#include <emscripten.h>

#include "game_host.h"
#include "platform/data_folder.h"

StorageSync::Stamp StorageSync::stampOf(const std::string& path) {
    struct stat info {};
    // A missing file keeps size -1, so even an empty one counts as a change when it appears.
    if (stat(path.c_str(), &info) != 0) return {};
    return {(long long)info.st_mtim.tv_sec * 1000000000LL + info.st_mtim.tv_nsec, (long long)info.st_size};
}

void StorageSync::afterFrame() {
    if (database_.empty()) {
        if (host_.dataFolder().empty()) return;
        database_ = platform::settingsFilePath(host_.dataFolder());
        journal_ = database_ + "-wal";
    }
    const Stamp database = stampOf(database_), journal = stampOf(journal_);
    if (!(database == databaseStamp_) || !(journal == journalStamp_)) {
        databaseStamp_ = database;
        journalStamp_ = journal;
        pending_ = true;
    }
    // A change inside the interval stays pending: synced at 1000 ms and changed at 1200, it goes
    // out from 1500.
    if (pending_ && emscripten_get_now() - lastSync_ >= kMinSeconds * 1000) flush();
}

void StorageSync::flush() {
    pending_ = false;
    lastSync_ = emscripten_get_now();
    EM_ASM({ if (Module.syncStorage) Module.syncStorage(); });
}
