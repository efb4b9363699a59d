#pragma once
// What the page (and make web-test) may ask of the running game: any expression a scenario
// checks (state.FIELD, active.PATH, setting.int.KEY, text.PATH, ...), or centre.PATH: where on
// the canvas a tap reaches that button, in canvas pixels from the top left ("x,y"). It only reads.
//
// The answer is JSON: {"value": "..."} or {"error": "..."}.

#include <string>

#include "scenario/scenario_runner.h"

class GameHost;

class PageQuery {
public:
    explicit PageQuery(GameHost& host) : host_(host), reader_(host) {}
    std::string answer(const std::string& expr);

private:
    bool buttonCentre(const std::string& path, std::string& value, std::string& error);

    GameHost& host_;
    ScenarioRunner reader_;  // without a window: it only evaluates
};
