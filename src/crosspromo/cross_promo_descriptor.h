#pragma once
// The promotion descriptor both promotion panels download: a version and the promoted apps
// (title, media address, store id). Reading it never throws: text that is not such a descriptor
// gives nothing and a reason.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct CrossPromoDescriptor {
    struct AppItem {
        std::string AppTitle;
        std::string IconUrl;
        std::string Id;
    };

    static constexpr const char* KEY_VERSION = "Version";
    static constexpr const char* KEY_APPLIST = "AppsList";
    static constexpr const char* KEY_ANDROID = "-Android";
    static constexpr const char* KEY_IOS = "-iOS";
    // Descriptors larger than this are refused unread.
    static constexpr size_t kMaxBytes = size_t(1) << 20;
    // Deeper nesting than this is junk, refused before it is parsed.
    static constexpr int kMaxDepth = 32;

    // Only this many apps are kept; the ones after them are left out (and counted in Dropped).
    static constexpr size_t kMaxApps = 10;

    int AppsCount = 0;
    int Version = 0;
    std::vector<AppItem> Items;
    int Dropped = 0;
};

// Reads a descriptor's text. Entries whose "Id" is `ownId`, and those past the first kMaxApps
// kept, are left out of Items; AppsCount counts the list as it came. Nothing, with `reason` set, when the text is not a JSON object with
// an integer "Version" and an "AppsList-Android" array of objects with string "AppTitle",
// "IconUrl" and "Id".
std::optional<CrossPromoDescriptor> ParseCrossPromoDescriptor(std::string_view json, std::string_view ownId,
                                                              std::string* reason = nullptr);

// The text of a descriptor kept in the data folder: nothing when the file is absent, or when it
// is a folder, empty or too large, which one log line starting with `logPrefix` says.
std::optional<std::string> ReadKeptCrossPromoDescriptor(const std::string& path, std::string_view logPrefix);
