#pragma once
// The menu's service pieces: the rating prompt and its rate panel with the stars, the exit
// question, the timed reward, the menu's service buttons, the back key of every screen, the
// pause dialogue's run summary and the interstitials of the menu's screens.

#include <vector>

#include "platform/engine/object.h"
#include "scenes/scene_kit.h"

class GameManger;
class MenuOperaions;

struct MenuServicesParts {
    engine::GameObject* mainMenu = nullptr;
    engine::GameObject* front = nullptr;      // the menu's front page
    engine::GameObject* privacy = nullptr;    // the menu's consent panel
    engine::GameObject* pause = nullptr;      // the pause dialogue
    engine::GameObject* runScreen = nullptr;
    engine::GameObject* runBar = nullptr;         // the run's coins, score and multiplier bar
    std::vector<engine::GameObject*> menuScreens;  // shop, daily reward, unicorns (last)
    std::vector<engine::GameObject*> popUps;       // the menu's other pop-ups, in drawing order
    MenuOperaions* menu = nullptr;
    GameManger* manager = nullptr;
};

// Builds them under `parts.mainMenu` (the rate panel also becomes the menu's RateUs); `front`
// gets the timed reward's opener. The tutorial hides the opener with the other menu buttons.
void buildMenuServices(SceneKit& kit, const MenuServicesParts& parts,
                       std::vector<engine::Ref<engine::GameObject>>& menuButtons);
