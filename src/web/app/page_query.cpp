/*
 * Turns one text expression into a JSON reply. A `centre.` prefix goes to the button lookup here,
 * any other text to the scenario reader; both fill the same two strings, and their bool result
 * picks which one is sent.
 */
#include "page_query.h"

#include <nlohmann/json.hpp>

#include "desktop/focus_navigator.h"
#include "game_host.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/press_button.h"

std::string PageQuery::answer(const std::string& expr) {
    std::string value, error;
    const std::string centre = "centre.";
    const bool known = expr.rfind(centre, 0) == 0 ? buttonCentre(expr.substr(centre.size()), value, error)
                                                  : reader_.evaluate(expr, value, error);
    nlohmann::json reply;
    if (known)
        reply["value"] = value;
    else
        reply["error"] = error;
    // Invalid UTF-8 in a value or error becomes the replacement character; the default handler
    // would throw instead.
    return reply.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool PageQuery::buttonCentre(const std::string& path, std::string& value, std::string& error) {
    engine::Runtime& rt = host_.runtime();
    engine::GameObject* go = rt.findAnywhere(path);
    engine::Button* button = go ? go->getComponent<engine::Button>() : nullptr;
    if (!button) {
        error = go ? "'" + path + "' has no button" : "no object at '" + path + "'";
        return false;
    }
    if (!button->canBePressed()) {
        error = "the button at '" + path + "' cannot be pressed";
        return false;
    }
    // Screen points grow upward from the bottom left; the canvas's rows go down from the top.
    const engine::vec2 centre = desktop::buttonCentre(*button);
    // Finding the button is not enough: another one may lie over its centre and take the tap.
    if (engine::buttonAt(rt, centre) != button) {
        error = "a tap on the centre of '" + path + "' reaches another button or none";
        return false;
    }
    // On a screen 720 high, a centre at (100.6, 200) gives "100,520".
    value = std::to_string(int(centre.x)) + "," + std::to_string(int(float(rt.screen().height) - centre.y));
    return true;
}
