/*
 * Parses a JSON file and hands out nodes that check a value's type and range before returning it.
 * loadAsset puts the document in a shared pointer; find and at make child nodes that share it,
 * point into it and extend the path text. A failed check ends in fail, which throws AssetError
 * with the file and that path. The readers with a fallback are built on find and the checked
 * readers, so they excuse only an absent key.
 */
#include "scenes/asset_reader.h"

#include <limits>
#include <sstream>

#include <cmath>
#include <fstream>
#include <sstream>

namespace {
// Worded with an article to fit after "got " in expect's message.
const char* typeName(const nlohmann::json& j) {
    switch (j.type()) {
        case nlohmann::json::value_t::null: return "null";
        case nlohmann::json::value_t::object: return "an object";
        case nlohmann::json::value_t::array: return "an array";
        case nlohmann::json::value_t::string: return "a string";
        case nlohmann::json::value_t::boolean: return "a boolean";
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
        case nlohmann::json::value_t::number_float: return "a number";
        default: return "something else";
    }
}

// The root's path is empty, so "speed" stays "speed", and "start" below it becomes "speed.start".
std::string join(const std::string& path, std::string_view key) {
    return path.empty() ? std::string(key) : path + "." + std::string(key);
}
}  // namespace

void AssetNode::fail(const std::string& what) const {
    throw AssetError(file_ + ": " + (path_.empty() ? std::string("(top level)") : path_) + ": " + what);
}

void AssetNode::expect(bool ok, const char* what) const {
    if (!ok) fail(std::string("expected ") + what + ", got " + typeName(json()));
}

std::optional<AssetNode> AssetNode::find(std::string_view key) const {
    expect(json().is_object(), "an object");
    auto it = json().find(key);
    if (it == json().end()) return std::nullopt;
    // The child points into the parsed document and holds a share of it, so it stays valid after
    // its parent node is gone.
    return AssetNode(document_, &*it, file_, join(path_, key));
}

AssetNode AssetNode::operator[](std::string_view key) const {
    auto node = find(key);
    // The path in this message is the parent's, as the missing member has no node. fail does not
    // return, so the dereference below is reached only with a value.
    if (!node) fail("missing member '" + std::string(key) + "'");
    return *node;
}

size_t AssetNode::size() const {
    expect(json().is_array(), "an array");
    return json().size();
}

AssetNode AssetNode::at(size_t index) const {
    // size() rejects anything but an array first, so the indexing below is in range and on the
    // right type.
    if (index >= size()) fail("has no element " + std::to_string(index));
    return AssetNode(document_, &json()[index], file_, path_ + "[" + std::to_string(index) + "]");
}

int AssetNode::asInt() const {
    expect(json().is_number(), "a whole number");
    const double v = json().get<double>();
    // Accepts 3.0 but refuses 3.5. The limits are tested on the double because converting one
    // outside int's range is undefined behaviour.
    if (v != std::floor(v) || v < -2147483648.0 || v > 2147483647.0) fail("expected a whole number, got " + json().dump());
    return int(v);
}

float AssetNode::asFloat() const {
    expect(json().is_number(), "a number");
    const double v = json().get<double>();
    // A number such as 1e39 fits a double but exceeds the largest float, about 3.4e38. The negated
    // comparison refuses NaN as well.
    if (!(std::abs(v) <= double(std::numeric_limits<float>::max()))) fail("expected a number a float holds, got " + json().dump());
    return float(v);
}

namespace {
template <class T>
std::string rangeText(T low, T high) {
    std::ostringstream out;
    out << "must be from " << low << " to " << high;
    return out.str();
}
}  // namespace

int AssetNode::asInt(int low, int high) const {
    const int v = asInt();
    // Both ends are allowed: with bounds 1 and 10, a 12 fails as "must be from 1 to 10, got 12".
    if (v < low || v > high) fail(rangeText(low, high) + ", got " + json().dump());
    return v;
}

float AssetNode::asFloat(float low, float high) const {
    const float v = asFloat();
    // Compared after narrowing to float, so 0.01 in a file equals a bound of 0.01f and passes.
    if (!(v >= low && v <= high)) fail(rangeText(low, high) + ", got " + json().dump());
    return v;
}

bool AssetNode::asBool() const {
    expect(json().is_boolean(), "true or false");
    return json().get<bool>();
}

std::string AssetNode::asString() const {
    expect(json().is_string(), "a string");
    return json().get<std::string>();
}

engine::vec2 AssetNode::asVec2() const {
    if (size() != 2) fail("expected [x, y]");
    return {at(0).asFloat(), at(1).asFloat()};
}

engine::vec3 AssetNode::asVec3() const {
    if (size() != 3) fail("expected [x, y, z]");
    return {at(0).asFloat(), at(1).asFloat(), at(2).asFloat()};
}

engine::Color AssetNode::asColor() const {
    const size_t n = size();
    if (n != 3 && n != 4) fail("expected a colour [r, g, b] or [r, g, b, a]");
    // A colour with three channels is opaque: its alpha becomes 1.
    engine::Color c(at(0).asFloat(), at(1).asFloat(), at(2).asFloat(), n == 4 ? at(3).asFloat() : 1.0f);
    for (float v : {c.r, c.g, c.b, c.a})
        if (v < 0 || v > 1) fail("colour channels go from 0 to 1");
    return c;
}

int AssetNode::intOr(std::string_view key, int fallback) const {
    auto n = find(key);
    return n ? n->asInt() : fallback;
}
int AssetNode::intOr(std::string_view key, int fallback, int low, int high) const {
    auto n = find(key);
    // The bounds apply to a value in the file only; the fallback is returned unchecked.
    return n ? n->asInt(low, high) : fallback;
}
float AssetNode::floatOr(std::string_view key, float fallback) const {
    auto n = find(key);
    return n ? n->asFloat() : fallback;
}
bool AssetNode::boolOr(std::string_view key, bool fallback) const {
    auto n = find(key);
    return n ? n->asBool() : fallback;
}
std::string AssetNode::stringOr(std::string_view key, std::string fallback) const {
    auto n = find(key);
    return n ? n->asString() : std::move(fallback);
}

AssetNode loadAsset(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw AssetError(path + ": cannot be read");
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions turned off, bad JSON comes back as a discarded value, which the next line
    // turns into an AssetError like other load failures.
    auto document = std::make_shared<nlohmann::json>(nlohmann::json::parse(text.str(), nullptr, false));
    if (document->is_discarded()) throw AssetError(path + ": is not valid JSON");
    // Taken before the move below, which leaves document empty.
    const nlohmann::json* root = document.get();
    return AssetNode(std::move(document), root, path, "");
}
