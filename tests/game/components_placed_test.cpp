/*
 * Compares three sets of class names: the component classes that a regex finds in the game's
 * headers, the types of the components found in the running game, and the names in the scene
 * guide's table. A parsed class has to be in exactly one of the other two sets, and a name in the
 * table has to be a parsed class. Live types are gathered after the first frame and again in the
 * menu, into one set, so being present at either moment is enough.
 */
#include <gtest/gtest.h>

#include <cxxabi.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/runtime.h"
#include "support/real_game.h"

namespace {

using testing_support::RealGame;

// A file that can't be opened gives an empty string, not an error, so the callers simply find no
// matches in it.
std::string read(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string typeName(const engine::Component& c) {
    int status = 0;
    // The reference makes typeid report the object's dynamic type. The demangled buffer comes from
    // malloc, so it is copied into a string and then released with free, which accepts null too.
    char* demangled = abi::__cxa_demangle(typeid(c).name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : typeid(c).name();
    std::free(demangled);
    return name;
}

// The game's component classes, as their headers declare them.
std::set<std::string> gameComponentTypes() {
    std::set<std::string> out;
    // The back-reference requires the class to pass itself as the first template argument, and \b
    // keeps Foo from matching Cloneable<FooBar>.
    const std::regex declared(R"(class\s+(\w+)\s*:\s*public\s+engine::Cloneable<\s*\1\b)");
    for (const char* folder : {"run", "track", "progression", "services", "crosspromo"})
        for (const auto& entry : std::filesystem::directory_iterator(std::string(UNICORN_SOURCE_DIR) + "/src/" + folder)) {
            if (entry.path().extension() != ".h") continue;
            const std::string text = read(entry.path());
            for (std::sregex_iterator it(text.begin(), text.end(), declared), end; it != end; ++it) out.insert((*it)[1]);
        }
    return out;
}

// The types the scene guide lists as deliberately not placed: the rows of its "Not placed" table.
std::set<std::string> listedAsNotPlaced() {
    const std::string guide = read(std::string(UNICORN_SOURCE_DIR) + "/docs/SCENE.md");
    const size_t from = guide.find("\n## Not placed");
    // Searching from one past the match skips the section's own heading. If the heading is absent,
    // from + 1 wraps to 0, which is harmless because the function returns before using the result.
    const size_t to = guide.find("\n## ", from + 1);
    std::set<std::string> out;
    if (from == std::string::npos) return out;
    const std::string table = guide.substr(from, to == std::string::npos ? std::string::npos : to - from);
    // A row counts only with a non-blank reason: "| `Foo` |  |" leaves Foo unlisted.
    const std::regex row(R"(\n\| `(\w+)` \| [^|\n]*\S[^|\n]* \|)");
    for (std::sregex_iterator it(table.begin(), table.end(), row), end; it != end; ++it) out.insert((*it)[1]);
    return out;
}

void collect(RealGame& game, std::set<std::string>& placed) {
    std::vector<engine::Component*> all;
    game.runtime().findObjectsOfType(all, true);
    for (const engine::Component* c : all) placed.insert(typeName(*c));
}

TEST(ComponentsPlaced, EveryComponentTypeIsInABuiltSceneOrListedWithItsReason) {
    RealGame game;
    game.start();
    game.frames(1);
    std::set<std::string> placed;
    collect(game, placed);
    game.toMenu();
    collect(game, placed);

    const std::set<std::string> types = gameComponentTypes();
    const std::set<std::string> listed = listedAsNotPlaced();
    // Without this floor, an empty set of types would let the loop below pass without checking
    // anything.
    ASSERT_GT(types.size(), 50u) << "the component headers were not found under " << UNICORN_SOURCE_DIR;
    for (const std::string& type : types) {
        const bool inScene = placed.count(type) != 0, inList = listed.count(type) != 0;
        EXPECT_TRUE(inScene || inList) << type << " is in no built scene and docs/SCENE.md does not say why";
        EXPECT_FALSE(inScene && inList) << type << " is placed, yet docs/SCENE.md lists it as not placed";
    }
    for (const std::string& type : listed) EXPECT_TRUE(types.count(type)) << type << " in docs/SCENE.md is no component";
}

}  // namespace
