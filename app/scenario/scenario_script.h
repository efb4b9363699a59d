#pragma once
// A scenario: one command per line, blank lines and # comments ignored.
//
//   wait SECONDS | frames N | swipe left|right|up|down | tap PATH | back
//   set int|float|string KEY VALUE | clock +SECONDS | restart
//   print EXPR | expect EXPR OP VALUE     (OP: == != < <= > >=)
//
// Parsing checks every line before anything runs; a malformed line is reported as
// "FILE:LINE: what is wrong".

#include <optional>
#include <string>
#include <vector>

struct ScenarioCommand {
    enum class Verb { Wait, Frames, Swipe, Tap, Back, Set, Clock, Restart, Print, Expect };
    Verb verb;
    int line = 0;
    std::string expr;   // print/expect expression, tap path, set key
    std::string op;     // expect operator, set kind, swipe direction
    std::string value;  // expect/set value
    double number = 0;  // wait seconds, frame count, clock seconds
};

struct ScenarioScript {
    std::string file;
    std::vector<ScenarioCommand> commands;

    // Reads and checks a scenario file; nullopt with `error` set ("FILE:LINE: ...") otherwise.
    static std::optional<ScenarioScript> load(const std::string& path, std::string& error);
    static std::optional<ScenarioScript> parse(const std::string& file, const std::string& text, std::string& error);
};
