/*
 * Turns untrusted JSON text into a checked list of promoted apps, or into a refusal with a reason.
 * The cheap checks come first: size, then bracket depth, and only then the JSON parser, followed
 * by the version and the list. Each entry is read into a fresh item and kept only when it is
 * complete, is not the caller's own app and there is room. A kept file goes through a separate
 * reader that returns raw text, which still has to be parsed.
 */
#include "crosspromo/cross_promo_descriptor.h"

#include <climits>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/engine/log.h"
#include "platform/files/data_files.h"

namespace {

using json = nlohmann::json;

// Deepest bracket nesting outside strings, stopping early once it passes `limit`.
int nestingDepth(std::string_view text, int limit) {
    // A stray closing bracket can take depth below zero; such text is not valid JSON, so the
    // parser refuses it afterwards.
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        // Brackets inside a string are not nesting. The escaped flag makes the character after a
        // backslash count as plain text, so \" does not end the string.
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            // deepest changes only at a new maximum. With a limit of 32 the 33rd open bracket
            // returns 33 at once, which the caller sees as over the limit.
            if (++depth > deepest && (deepest = depth) > limit) return deepest;
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return deepest;
}

std::optional<int> integerOf(const json& value) {
    if (value.is_number_integer()) {
        // Unsigned values are compared as unsigned first, because one above the int64_t range
        // would change its value in the signed read below.
        if (value.is_number_unsigned()) {
            const auto u = value.get<uint64_t>();
            if (u > uint64_t(INT_MAX)) return std::nullopt;
            return int(u);
        }
        const auto i = value.get<int64_t>();
        if (i < INT_MIN || i > INT_MAX) return std::nullopt;
        return int(i);
    }
    if (value.is_number_float()) {
        const double d = value.get<double>();
        // The range is checked before the cast, since converting a double that does not fit an int
        // is undefined. Fractions are cut off: 2.9 gives 2.
        if (!std::isfinite(d) || d < double(INT_MIN) || d > double(INT_MAX)) return std::nullopt;
        return int(d);
    }
    return std::nullopt;
}

// Returns false so that a reader can set the reason and give up in one statement; a null reason is
// allowed.
bool fail(std::string* reason, std::string text) {
    if (reason) *reason = std::move(text);
    return false;
}

bool readItem(const json& node, CrossPromoDescriptor::AppItem& item, std::string* reason) {
    if (!node.is_object()) return fail(reason, "an app entry is not an object");
    // Pairs each required key with the member it fills. A failure partway leaves the earlier
    // members filled, so the item must then be thrown away.
    const std::pair<const char*, std::string*> members[] = {
        {"AppTitle", &item.AppTitle}, {"IconUrl", &item.IconUrl}, {"Id", &item.Id}};
    for (auto& [key, field] : members) {
        auto it = node.find(key);
        if (it == node.end()) return fail(reason, std::string("an app entry lacks \"") + key + "\"");
        if (!it->is_string()) return fail(reason, std::string("an app entry's \"") + key + "\" is not a string");
        *field = it->get<std::string>();
    }
    return true;
}

}  // namespace

std::optional<CrossPromoDescriptor> ParseCrossPromoDescriptor(std::string_view text, std::string_view ownId,
                                                              std::string* reason) {
    if (text.size() > CrossPromoDescriptor::kMaxBytes) {
        fail(reason, "larger than " + std::to_string(CrossPromoDescriptor::kMaxBytes) + " bytes");
        return std::nullopt;
    }
    if (nestingDepth(text, CrossPromoDescriptor::kMaxDepth) > CrossPromoDescriptor::kMaxDepth) {
        fail(reason, "nested too deeply");
        return std::nullopt;
    }
    // The last argument turns exceptions off: bad text comes back as a discarded value, tested
    // next.
    const json root = json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        fail(reason, "not a JSON object");
        return std::nullopt;
    }
    CrossPromoDescriptor desc;
    auto version = root.find(CrossPromoDescriptor::KEY_VERSION);
    if (version == root.end() || !integerOf(*version)) {
        fail(reason, "no integer \"Version\"");
        return std::nullopt;
    }
    desc.Version = *integerOf(*version);
    const std::string listKey = std::string(CrossPromoDescriptor::KEY_APPLIST) + CrossPromoDescriptor::KEY_ANDROID;
    auto list = root.find(listKey);
    if (list == root.end() || !list->is_array()) {
        fail(reason, "no \"" + listKey + "\" array");
        return std::nullopt;
    }
    // Taken before any entry is left out. The size limit on the text keeps the number well inside
    // an int.
    desc.AppsCount = int(list->size());
    for (const json& node : *list) {
        CrossPromoDescriptor::AppItem item;
        // One malformed entry refuses the whole descriptor, even when it comes after the list is
        // full.
        if (!readItem(node, item, reason)) return std::nullopt;
        // The own app is skipped before the room check, so it is not counted as dropped: 13
        // entries with the own app among them give AppsCount 13, 10 Items and Dropped 2.
        if (item.Id == ownId) continue;
        if (desc.Items.size() < CrossPromoDescriptor::kMaxApps)
            desc.Items.push_back(std::move(item));
        else
            ++desc.Dropped;
    }
    return desc;
}

std::optional<std::string> ReadKeptCrossPromoDescriptor(const std::string& path, std::string_view logPrefix) {
    std::string problem;
    auto text = platform::files::readKept(path, CrossPromoDescriptor::kMaxBytes, problem);
    if (!problem.empty()) engine::log(logPrefix, "the kept descriptor ", path, " ", problem, "; not used");
    return text;
}
