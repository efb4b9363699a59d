#pragma once
// Reading the game's content files (JSON under assets/). Every value is read through a node that
// knows its place in the file, so a missing or mistyped field fails with a message naming the
// file and the field: "assets/track.json: sets[1].patches[0].length: expected a number, got a
// string". The program reports such an error and exits 2.

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/engine/math.h"
#include "platform/engine/render/color.h"

class AssetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class AssetNode {
public:
    AssetNode(std::shared_ptr<const nlohmann::json> document, const nlohmann::json* value, std::string file,
              std::string path)
        : document_(std::move(document)), value_(value), file_(std::move(file)), path_(std::move(path)) {}

    // A member that must be there.
    AssetNode operator[](std::string_view key) const;
    // A member that may be missing.
    std::optional<AssetNode> find(std::string_view key) const;
    bool has(std::string_view key) const { return find(key).has_value(); }
    // An element of an array.
    AssetNode at(size_t index) const;
    size_t size() const;  // of an array (an error for anything else)

    int asInt() const;
    float asFloat() const;
    // The same, refused unless in [low, high]: a content value that makes no sense (a negative
    // price, a zero-length patch) stops the load with the file and the field named.
    int asInt(int low, int high) const;
    float asFloat(float low, float high) const;
    bool asBool() const;
    std::string asString() const;
    engine::vec2 asVec2() const;        // [x, y]
    engine::vec3 asVec3() const;        // [x, y, z]
    engine::Color asColor() const;      // [r, g, b] or [r, g, b, a], 0..1

    // A member's value, or `fallback` when the member is missing (a present member of the
    // wrong type is still an error).
    int intOr(std::string_view key, int fallback) const;
    int intOr(std::string_view key, int fallback, int low, int high) const;
    float floatOr(std::string_view key, float fallback) const;
    bool boolOr(std::string_view key, bool fallback) const;
    std::string stringOr(std::string_view key, std::string fallback) const;

    const std::string& path() const { return path_; }
    const std::string& file() const { return file_; }
    [[noreturn]] void fail(const std::string& what) const;

private:
    const nlohmann::json& json() const { return *value_; }
    void expect(bool ok, const char* what) const;

    std::shared_ptr<const nlohmann::json> document_;  // keeps `value_` alive
    const nlohmann::json* value_;
    std::string file_;
    std::string path_;
};

// Reads and parses one content file; an unreadable file or bad JSON is an AssetError.
AssetNode loadAsset(const std::string& path);
