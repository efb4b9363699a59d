/*
 * Implements a hash map of typed values with bookkeeping that lets a derived store commit only
 * what changed. Setters go through slot(), which finds or creates the entry, and then touch(),
 * which lists it once in changes_ when tracking is on. Deleted keys stay as hidden tombstones
 * while tracking, until clearChanges() drops them after a commit. makeRoom() prepares spare nodes
 * and buckets in advance, so that new keys during play rarely allocate.
 */
#include "platform/settings/settings.h"

#include <algorithm>

#include "platform/current_service.h"

namespace platform {
namespace {
using Current = CurrentService<Settings, Settings>;  // an in-memory store until one is opened

// New keys written during play: a game writes a handful (a finished tutorial, a first purchase).
constexpr size_t kSpareKeys = 32;
// A longer key still works, but assigning it to a spare entry allocates.
constexpr size_t kSpareKeyLength = 48;
}  // namespace

Settings::Settings() { makeRoom(); }

Settings::~Settings() { Current::forget(this); }

Settings& Settings::current() { return Current::get(); }

void Settings::setCurrent(Settings* store) { Current::set(store); }

// Every read goes through here, so a tombstone looks the same as a key that was never stored.
const Settings::Entry* Settings::find(std::string_view key) const {
    auto it = entries_.find(key);
    return it != entries_.end() && it->second.present ? &it->second : nullptr;
}

int Settings::getInt(std::string_view key, int def) const {
    const Entry* e = find(key);
    return e && e->value.kind == Kind::Int ? e->value.i : def;
}

float Settings::getFloat(std::string_view key, float def) const {
    const Entry* e = find(key);
    return e && e->value.kind == Kind::Float ? e->value.f : def;
}

std::string Settings::getString(std::string_view key, std::string_view def) const {
    const Entry* e = find(key);
    return e && e->value.kind == Kind::String ? e->value.s : std::string(def);
}

bool Settings::hasKey(std::string_view key) const { return find(key) != nullptr; }

void Settings::makeRoom() {
    spare_.reserve(kSpareKeys);
    // A node can only be obtained by extracting it from a map. This one is empty again after each
    // round, so begin() is always the node just made.
    Map maker;
    while (spare_.size() < kSpareKeys) {
        std::string key;
        key.reserve(kSpareKeyLength);
        maker.emplace(std::move(key), Entry{});
        spare_.push_back(maker.extract(maker.begin()));
    }
    const size_t wanted = entries_.size() + kSpareKeys;
    // Reserving twice what is wanted keeps rehashes rare: with no entries, wanted is 32 and room
    // for at least 64 is reserved.
    if (float(wanted) > float(entries_.bucket_count()) * entries_.max_load_factor()) entries_.reserve(2 * wanted);
}

// The key must not be in the map yet, which slot() checks first. Spares are not refilled here;
// once they run out, new keys allocate as usual.
Settings::Map::iterator Settings::insertKey(std::string_view key) {
    if (spare_.empty()) return entries_.emplace(std::string(key), Entry{}).first;
    Map::node_type entry = std::move(spare_.back());
    spare_.pop_back();
    entry.key().assign(key);
    return entries_.insert(std::move(entry)).position;
}

Settings::Map::iterator Settings::slot(std::string_view key) {
    auto it = entries_.find(key);
    if (it == entries_.end()) it = insertKey(key);
    // True for a new entry and for a tombstone being written again. A revived tombstone is still
    // dirty and listed, so the next commit stores the new value instead of deleting the row.
    if (!it->second.present) {
        it->second.present = true;
        ++live_;
    }
    return it;
}

void Settings::touch(Map::iterator it) {
    if (!tracking_ || it->second.dirty) return;
    it->second.dirty = true;
    changes_.push_back(&*it);
}

void Settings::setInt(std::string_view key, int value) {
    auto it = slot(key);
    Value& v = it->second.value;
    v.kind = Kind::Int;
    v.i = value;
    // The string of an earlier kind must go, since snapshot() copies this field whatever the kind.
    v.s.clear();
    touch(it);
}

void Settings::setFloat(std::string_view key, float value) {
    auto it = slot(key);
    Value& v = it->second.value;
    v.kind = Kind::Float;
    v.f = value;
    v.s.clear();
    touch(it);
}

void Settings::setString(std::string_view key, std::string_view value) {
    auto it = slot(key);
    Value& v = it->second.value;
    v.kind = Kind::String;
    v.s.assign(value);
    touch(it);
}

void Settings::deleteKey(std::string_view key) {
    auto it = entries_.find(key);
    if (it == entries_.end() || !it->second.present) return;
    --live_;
    // With no stored row to remove, the entry can go at once.
    if (!tracking_) {
        entries_.erase(it);
        return;
    }
    // Kept as a tombstone until the commit has removed the stored row.
    it->second.present = false;
    it->second.value = Value{};
    touch(it);
}

void Settings::deleteAll() {
    reset();
    // Must come after reset(), which clears the flag. Writes made later are listed as usual and
    // apply on top of the wipe.
    if (tracking_) wiped_ = true;
}

void Settings::reset() {
    // changes_ points into entries_, so the two are always emptied together.
    entries_.clear();
    changes_.clear();
    live_ = 0;
    wiped_ = false;
    makeRoom();
}

void Settings::clearChanges() {
    // Survivors become clean and tombstones are erased. Erasing leaves dangling pointers in
    // changes_, which is why the list is cleared right after the loop.
    for (Map::value_type* e : changes_) {
        if (e->second.present)
            e->second.dirty = false;
        else
            entries_.erase(entries_.find(e->first));
    }
    changes_.clear();
    wiped_ = false;
}

// Overwrites the whole entry as present and clean without touching changes_, so the key should
// have no pending change. live_ grows only for a new key.
void Settings::load(std::string key, Value value) {
    auto [it, added] = entries_.insert_or_assign(std::move(key), Entry{std::move(value), true, false});
    if (added) ++live_;
    makeRoom();
}

std::vector<Settings::Stored> Settings::snapshot() const {
    std::vector<Stored> out;
    for (const auto& [key, entry] : entries_)
        if (entry.present) out.push_back({key, entry.value.kind, entry.value.i, entry.value.f, entry.value.s});
    // The map's own order is unspecified; sorting by key makes equal contents give equal
    // snapshots.
    std::sort(out.begin(), out.end(), [](const Stored& a, const Stored& b) { return a.key < b.key; });
    return out;
}

}  // namespace platform
