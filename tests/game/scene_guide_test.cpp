#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "scene_dump.h"
#include "support/real_game.h"

namespace {

using testing_support::RealGame;

// Every object path of a dump ("Canvas/MainMenu/Menu"), with what a press of its button calls
// ("" for an object with no button).
std::map<std::string, std::string> pathsOf(const std::string& dump) {
    std::map<std::string, std::string> out;
    std::vector<std::string> stack;
    std::istringstream lines(dump);
    for (std::string line; std::getline(lines, line);) {
        const size_t indent = line.find_first_not_of(' ');
        const size_t arrow = line.find("  -> ");
        const std::string targets = arrow == std::string::npos ? "" : line.substr(arrow + 5);
        std::string name = line.substr(indent, line.find("  ", indent) - indent);
        if (const size_t off = name.find(" (off)"); off != std::string::npos) name.erase(off);
        stack.resize(indent / 2);
        stack.push_back(name);
        std::string path;
        for (const auto& part : stack) path += (path.empty() ? "" : "/") + part;
        out[path] = targets;
    }
    return out;
}

// The names a guide entry stands for: "City1 .. City5" both ends, "A, B" each, "(off)" dropped.
std::vector<std::string> namesOf(std::string entry) {
    for (size_t at; (at = entry.find(" (off)")) != std::string::npos;) entry.erase(at, 6);
    std::vector<std::string> out;
    std::istringstream items(entry);
    for (std::string item; std::getline(items, item, ',');) {
        item.erase(0, item.find_first_not_of(' '));
        if (const size_t dots = item.find(" .. "); dots != std::string::npos) {
            const std::string first = item.substr(0, dots);
            std::string last = item.substr(dots + 4);
            if (last.find_first_not_of("0123456789") == std::string::npos)
                last = first.substr(0, first.find_last_not_of("0123456789") + 1) + last;
            else if (last.find('/') == std::string::npos && first.find('/') != std::string::npos)
                last = first.substr(0, first.rfind('/') + 1) + last;
            out.push_back(first);
            out.push_back(last);
        } else {
            out.push_back(item);
        }
    }
    return out;
}

// A guide path exists when each of its segments does ("A|B": either; "...": whatever lies below).
bool exists(const std::map<std::string, std::string>& paths, const std::string& parent, const std::string& path) {
    std::string at = parent;
    std::istringstream segments(path);
    for (std::string segment; std::getline(segments, segment, '/');) {
        if (segment == "...") return true;
        std::istringstream choices(segment);
        bool found = false;
        for (std::string choice; !found && std::getline(choices, choice, '|');) {
            const std::string candidate = at.empty() ? choice : at + "/" + choice;
            if (paths.count(candidate)) {
                at = candidate;
                found = true;
            }
        }
        if (!found) return false;
    }
    return true;
}

// The first tree of the guide's section `heading`.
std::vector<std::string> guideTree(const std::string& heading) {
    std::ifstream in(std::string(UNICORN_SOURCE_DIR) + "/docs/SCENE.md");
    std::stringstream text;
    text << in.rdbuf();
    const std::string guide = text.str();
    const size_t section = guide.find("\n## " + heading + "\n");
    const size_t open = guide.find("```\n", section);
    const size_t close = guide.find("\n```", open + 4);
    std::vector<std::string> lines;
    std::istringstream tree(guide.substr(open + 4, close - open - 4));
    for (std::string line; std::getline(tree, line);) lines.push_back(line);
    return lines;
}

// The "Type.Method" targets a guide comment names ("GameOver.ClaimNow").
std::vector<std::string> targetsNamedIn(const std::string& comment) {
    static const std::regex target(R"(\b[A-Z]\w*\.[A-Z]\w*\b)");
    std::vector<std::string> out;
    for (std::sregex_iterator it(comment.begin(), comment.end(), target), end; it != end; ++it) out.push_back(it->str());
    return out;
}

// Whether a dump's target list ("A.x @ PATH, B.y") holds `target`.
bool calls(const std::string& targets, const std::string& target) {
    std::istringstream items(targets);
    for (std::string item; std::getline(items, item, ',');) {
        item.erase(0, item.find_first_not_of(' '));
        if (item.substr(0, item.find(' ')) == target) return true;
    }
    return false;
}

void checkGuide(const std::string& heading, const std::map<std::string, std::string>& paths) {
    std::vector<std::string> parents;  // the path of the last entry at each depth
    for (const std::string& line : guideTree(heading)) {
        const size_t indent = line.find_first_not_of(' ');
        if (indent == std::string::npos || indent >= 20) continue;  // a comment going on
        const std::string entry = line.substr(indent, line.find("  ", indent) - indent);
        const size_t depth = indent / 2;
        parents.resize(depth);
        const std::string parent = depth ? parents.back() : "";
        const std::vector<std::string> names = namesOf(entry);
        for (const std::string& name : names)
            EXPECT_TRUE(exists(paths, parent, name))
                << heading << ": the guide's " << (parent.empty() ? "" : parent + "/") << name << " is not in the built scene";
        // A button the guide gives a target for calls that target when pressed.
        const std::string path = parent.empty() ? entry : parent + "/" + entry;
        const auto built = paths.find(path);
        if (names.size() == 1 && built != paths.end() && !built->second.empty())
            for (const std::string& target : targetsNamedIn(line.substr(indent + entry.size())))
                EXPECT_TRUE(calls(built->second, target))
                    << heading << ": the guide says " << path << " calls " << target << ", the built button calls "
                    << built->second;
        std::string first = names.empty() ? "" : names.front();
        first = first.substr(0, first.find('|'));
        parents.push_back(parent.empty() ? first : parent + "/" + first);
    }
}

TEST(SceneGuide, TheTreesInDocsSceneMdAreTheBuiltScenes) {
    RealGame game({.stored = RealGame::returningPlayer});
    game.start();
    game.frames(1);
    checkGuide("Loading scene", pathsOf(dumpSceneTree(game.runtime())));
    game.toMenu();
    checkGuide("Gameplay scene", pathsOf(dumpSceneTree(game.runtime())));
}

// The scene code wires each button where it makes it; finding a built button by its path to wire
// it later is how a button ends up unwired when the path changes.
TEST(SceneGuide, NoButtonIsWiredThroughAPathLookup) {
    const std::regex lookup(R"(find\("[^"]*"\)[^;]*getComponent<engine::Button>)");
    for (const auto& entry : std::filesystem::directory_iterator(std::string(UNICORN_SOURCE_DIR) + "/src/scenes")) {
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string code = text.str();
        EXPECT_FALSE(std::regex_search(code, lookup)) << entry.path().filename() << " wires a button it finds by path";
    }
}

}  // namespace
