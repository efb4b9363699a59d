#pragma once
// Stored settings: the game's persistent key-value store.
//
// Values are 32-bit ints, 32-bit floats or strings under string keys. Each key holds one kind at
// a time; a read of another kind than the one stored returns the read's default, as does a read
// of an absent key. Writes are visible to every later read at once.
//
// This class keeps the values in memory only and is the store in use until the program opens a
// persistent one (SqliteSettings). Reads never allocate except for the returned string. Writes
// seldom do: a kept key only to hold a longer string, and new keys take entries made ahead of time.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform {

class Settings {
public:
    enum class Kind : uint8_t { Int = 1, Float = 2, String = 3 };

    Settings();
    virtual ~Settings();
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    // The store in use. Until one is set this is a process-wide in-memory store.
    static Settings& current();
    // Makes `store` the one in use (nullptr returns to the in-memory store). The caller keeps
    // ownership; a store being destroyed stops being current by itself.
    static void setCurrent(Settings* store);

    int getInt(std::string_view key, int def = 0) const;
    float getFloat(std::string_view key, float def = 0) const;
    std::string getString(std::string_view key, std::string_view def = "") const;
    bool hasKey(std::string_view key) const;

    void setInt(std::string_view key, int value);
    void setFloat(std::string_view key, float value);
    void setString(std::string_view key, std::string_view value);
    void deleteKey(std::string_view key);
    void deleteAll();

    // Commits every pending write now. The in-memory store has nothing to commit.
    virtual void save() {}

    size_t size() const { return live_; }

    // Every stored value in key order: what a replay of this session starts from.
    struct Stored {
        std::string key;
        Kind kind = Kind::Int;
        int32_t i = 0;
        float f = 0;
        std::string s;
    };
    std::vector<Stored> snapshot() const;

protected:
    struct Value {
        Kind kind = Kind::Int;
        int32_t i = 0;
        float f = 0;
        std::string s;
    };
    struct Entry {
        Value value;
        bool present = false;  // false: deleted, waiting for the commit to drop it
        bool dirty = false;    // changed since the last commit
    };
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view k) const { return std::hash<std::string_view>{}(k); }
    };
    using Map = std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>>;

    // Persistent stores turn change tracking on; every changed entry is then listed once in
    // changes() until clearChanges(). wiped() tells that deleteAll ran since the last commit.
    void trackChanges(bool on) { tracking_ = on; }
    bool hasChanges() const { return wiped_ || !changes_.empty(); }
    bool wiped() const { return wiped_; }
    const std::vector<Map::value_type*>& changes() const { return changes_; }
    void clearChanges();
    // Drops every value and pending change, as when a store is (re)opened.
    void reset();
    // Loads a stored value without marking it changed.
    void load(std::string key, Value value);

private:
    const Entry* find(std::string_view key) const;
    Map::iterator slot(std::string_view key);
    Map::iterator insertKey(std::string_view key);
    // Makes the spare entries and keeps the table large enough to take them without growing.
    void makeRoom();
    void touch(Map::iterator it);

    Map entries_;
    std::vector<Map::node_type> spare_;  // entries for new keys, with room for their name
    std::vector<Map::value_type*> changes_;  // entries keep their address across rehashes
    size_t live_ = 0;
    bool tracking_ = false;
    bool wiped_ = false;
};

}  // namespace platform
