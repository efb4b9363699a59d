/*
 * Turns scenario text into a list of checked commands, without running any of them. The text is
 * read line by line, each line is split into words that remember their place in it, and the first
 * word picks the branch that checks the rest and fills one command. A branch reports a problem as
 * text, with an empty string meaning success, and the file name and line number are put in front
 * of it in one place. The first bad line ends parsing with no script at all, so a caller gets
 * either every command or none.
 */
#include "scenario/scenario_script.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <sstream>

namespace {
using Verb = ScenarioCommand::Verb;

// The words of a line, with where each stands in it: a text made of several words is taken from
// the line as written, its spaces kept.
struct Words : std::vector<std::string> {
    // The vector's own elements are the words. `begin` and `end` run parallel to them as offsets
    // into `line`, `end` being one past the word's last character, so all three must grow
    // together.
    std::string line;
    std::vector<size_t> begin, end;
};

// Carriage returns count as blanks, so a line with a Windows ending gives the same words. A blank
// line gives an empty list.
Words words(const std::string& line) {
    Words out;
    out.line = line;
    for (size_t at = 0;;) {
        at = line.find_first_not_of(" \t\r", at);
        if (at == std::string::npos) break;
        // The last word has no blank after it, so the search returns npos, and the minimum turns
        // that into the end of the line.
        const size_t stop = std::min(line.find_first_of(" \t\r", at), line.size());
        out.push_back(line.substr(at, stop - at));
        out.begin.push_back(at);
        out.end.push_back(stop);
        at = stop;
    }
    return out;
}

// Takes words `from` up to but not including `to`. For "tap Menu/Play  Now", join(w, 1, 3) gives
// "Menu/Play  Now" with both spaces, which gluing the words together would lose.
std::string join(const Words& w, size_t from, size_t to) {
    if (from >= to) return {};
    return w.line.substr(w.begin[from], w.end[to - 1] - w.begin[from]);
}

bool number(const std::string& text, double& out) {
    if (text.empty()) return false;
    size_t used = 0;
    try {
        out = std::stod(text, &used);
    } catch (...) {
        return false;
    }
    // stod stops quietly at the first character it can't use: "5s" yields 5 with `used` 1 against
    // a size of 2, so it is refused. It also accepts "inf" and "nan", which the finite check turns
    // away. `out` may already be overwritten when this returns false.
    return used == text.size() && std::isfinite(out);
}

// A number in [low, high] (`what` names the range in the error).
std::string numberIn(const std::string& text, double low, double high, double& out, const std::string& what) {
    if (!number(text, out) || out < low || out > high) return what + ", got '" + text + "'";
    return "";
}

bool isOperator(const std::string& w) { return w == "==" || w == "!=" || w == "<" || w == "<=" || w == ">" || w == ">="; }

// Fills `c` from the words of one line; returns what is wrong, or "" when the line is good.
std::string parseLine(const Words& w, ScenarioCommand& c) {
    // Needs at least one word; parse skips blank lines before calling.
    const std::string& verb = w[0];
    const size_t n = w.size();
    if (verb == "wait" || verb == "frames" || verb == "clock") {
        if (n != 2) return verb + " takes one number";
        std::string arg = w[1];
        if (verb == "clock") {
            // The sign is required and then cut off, so "+90" is checked as "90". A second sign as
            // in "+-5" reads as -5 and fails the lower bound.
            if (arg.empty() || arg[0] != '+') return "clock takes +SECONDS";
            arg = arg.substr(1);
        }
        const double high = verb == "wait" ? kMaxWaitSeconds : verb == "frames" ? kMaxFrames : kMaxClockSeconds;
        std::ostringstream range;
        range << verb << " needs a " << (verb == "frames" ? "whole " : "") << "number from 0 to " << high;
        if (!number(arg, c.number) || c.number < 0 || c.number > high ||
            (verb == "frames" && c.number != std::floor(c.number)))
            return range.str() + ", got '" + w[1] + "'";
        c.verb = verb == "wait" ? Verb::Wait : verb == "frames" ? Verb::Frames : Verb::Clock;
    } else if (verb == "swipe") {
        if (n != 2 || (w[1] != "left" && w[1] != "right" && w[1] != "up" && w[1] != "down"))
            return "swipe takes left, right, up or down";
        c.verb = Verb::Swipe;
        c.op = w[1];
    } else if (verb == "tap") {
        if (n < 2) return "tap takes the path of a button";
        c.verb = Verb::Tap;
        c.expr = join(w, 1, n);
    } else if (verb == "key") {
        // With a wrong word count the name stays empty, matches no key and ends in the error
        // below, so w[1] is known to exist when `op` is set.
        std::string name = n == 2 ? w[1] : "";
        if (name.rfind("shift+", 0) == 0) name = name.substr(6);
        if (std::find(std::begin(kKeyNames), std::end(kKeyNames), name) == std::end(kKeyNames))
            return "key takes one of Left Right Up Down W A S D Space Return Tab Escape P, or shift+ one of them";
        c.verb = Verb::Key;
        c.expr = name;
        // The name is shorter than the word only if a prefix was removed: "shift+Tab" has 9
        // characters against 3 for "Tab".
        c.op = w[1].size() > name.size() ? "shift" : "";
    } else if (verb == "screenshot") {
        if (n < 2) return "screenshot takes the file to write";
        c.verb = Verb::Screenshot;
        c.expr = join(w, 1, n);
    } else if (verb == "back" || verb == "restart") {
        if (n != 1) return verb + " takes nothing";
        c.verb = verb == "back" ? Verb::Back : Verb::Restart;
    } else if (verb == "set") {
        if (n < 4) return "set takes int|float|string KEY VALUE";
        if (w[1] != "int" && w[1] != "float" && w[1] != "string") return "set takes int, float or string, got '" + w[1] + "'";
        c.verb = Verb::Set;
        c.op = w[1];
        c.expr = w[2];
        c.value = join(w, 3, n);
        // `v` serves only the range checks; the command carries the value as text. A double holds
        // every 32-bit integer exactly, so the comparisons at both limits are exact.
        double v = 0;
        if (c.op == "int" && (!number(c.value, v) || v != std::floor(v) || v < double(INT32_MIN) || v > double(INT32_MAX)))
            return "set int needs a whole number from -2147483648 to 2147483647, got '" + c.value + "'";
        if (c.op == "float" && (!number(c.value, v) || std::abs(v) > double(FLT_MAX)))
            return "set float needs a number a 32-bit float holds, got '" + c.value + "'";
    } else if (verb == "print" || verb == "remember") {
        if (n < 2) return verb + " takes an expression";
        c.verb = verb == "print" ? Verb::Print : Verb::Remember;
        c.expr = join(w, 1, n);
    } else if (verb == "expect" || verb == "until") {
        size_t end = n;
        if (verb == "until") {
            // Six words is the least that can hold the verb, expression, operator, value, "within"
            // and the limit. The limit is read from the end of the line, so the expression and
            // value may have several words.
            if (n < 6 || w[n - 2] != "within" || !number(w[n - 1], c.number) || c.number <= 0 ||
                c.number > kMaxWaitSeconds)
                return "until takes EXPR OP VALUE within SECONDS (above 0 up to 86400)";
            end = n - 2;
        }
        // 0 can mean "not found" because word 0 is the verb. Starting at 2 leaves at least one
        // word for the expression, and the first operator wins: "expect text.A B == x == y" splits
        // at word 3 into "text.A B" and "x == y".
        size_t at = 0;
        for (size_t i = 2; i < end && !at; ++i)
            if (isOperator(w[i])) at = i;
        if (!at || at + 1 >= end) return verb + " takes EXPR OP VALUE with OP one of == != < <= > >=";
        c.verb = verb == "expect" ? Verb::Expect : Verb::Until;
        c.expr = join(w, 1, at);
        c.op = w[at];
        c.value = join(w, at + 1, end);
    } else if (verb == "network") {
        if (n == 2 && w[1] == "offline") {
            c.op = "offline";
        } else if (n == 3 && w[1] == "online") {
            c.op = "online";
            const std::string problem =
                numberIn(w[2], 0, kMaxPingMilliseconds, c.number, "network online needs the ping time in ms, 0 to 60000");
            if (!problem.empty()) return problem;
        } else {
            return "network takes offline, or online MS";
        }
        c.verb = Verb::Network;
    } else if (verb == "ad") {
        if (n == 2 && w[1] == "close") {
            c.op = "close";
        } else if (n == 3 && (w[1] == "Admob" || w[1] == "Unity" || w[1] == "Applovin") &&
                   (w[2] == "fill" || w[2] == "nofill" || w[2] == "complete" || w[2] == "skip")) {
            c.expr = w[1];
            c.op = w[2];
        } else {
            return "ad takes close, or Admob|Unity|Applovin fill|nofill|complete|skip";
        }
        c.verb = Verb::Ad;
    } else {
        return "unknown command '" + verb + "'";
    }
    return "";
}
}  // namespace

std::optional<ScenarioScript> ScenarioScript::parse(const std::string& file, const std::string& text,
                                                    std::string& error) {
    ScenarioScript script{file, {}};
    std::istringstream in(text);
    int lineNumber = 0;
    for (std::string line; std::getline(in, line);) {
        // Skipped lines are counted too, so reported numbers match the file.
        ++lineNumber;
        const auto w = words(line);
        // A # starts a comment only at the first word; later in a line it belongs to the
        // arguments.
        if (w.empty() || w[0][0] == '#') continue;
        ScenarioCommand c{};
        c.line = lineNumber;
        const std::string problem = parseLine(w, c);
        if (!problem.empty()) {
            error = file + ":" + std::to_string(lineNumber) + ": " + problem;
            return std::nullopt;
        }
        script.commands.push_back(std::move(c));
    }
    return script;
}

std::optional<ScenarioScript> ScenarioScript::load(const std::string& path, std::string& error) {
    std::error_code ec;
    // The error_code overloads report failure by returning false instead of throwing. The check
    // comes before opening because on some systems a folder opens as a stream and fails only on
    // reading.
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = path + (std::filesystem::is_directory(path, ec) ? ": is a folder, not a scenario file"
                                                                : ": no such scenario file");
        return std::nullopt;
    }
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot be read";
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    return parse(path, text.str(), error);
}
