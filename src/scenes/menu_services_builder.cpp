#include "scenes/menu_services_builder.h"

#include <string>

#include "platform/engine/ui/image.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/text.h"
#include "platform/settings/settings.h"
#include "progression/back_key.h"
#include "progression/level_end_handling.h"
#include "progression/level_selection.h"
#include "progression/menu_operaions.h"
#include "progression/rate_us_anim_controller.h"
#include "progression/reward_after_time.h"
#include "progression/timed_reward_payout.h"
#include "run/game_manger.h"
#include "scenes/screen_parts.h"
#include "services/ads_caller_zor.h"
#include "services/main_menu_buttons_zor.h"
#include "services/popup_handler_zor.h"
#include "track/set_quads_to_rotate.h"

using engine::vec2;
using namespace screen_parts;

namespace {

constexpr int kStars = 5;

// The rate panel: five stars that light up one by one, Rate (the store page) and Later.
engine::GameObject& buildRatePanel(SceneKit& kit, engine::GameObject& mainMenu, MenuOperaions& menu) {
    engine::GameObject& rate = popUp(kit, "RateUs", mainMenu, {0, 0}, {460, 330});
    kit.label("Text", rate, "Enjoying the run?", {0, 110}, {440, 60}, 26);
    engine::GameObject& stars = kit.object("Stars", rate);
    engine::GameObject& sparkles = kit.object("Sparkles", rate);
    for (int i = 0; i < kStars; ++i) {
        const float x = -160 + 80 * float(i);
        kit.icon("Star" + std::to_string(i), stars, "star", {x, 30}, 56);
        kit.icon("Sparkle" + std::to_string(i), sparkles, "sparkle", {x + 20, 55}, 20).gameObject().setActive(false);
    }
    auto& animation = rate.addComponent<RateUsAnimController>();
    animation.RealStars = &stars;
    animation.StarParticles = &sparkles;

    // Every third start asks; rating opens the store page and is never asked again.
    auto& prompt = kit.object("RatePrompt", mainMenu).addComponent<PopupHandler_ZOR>();
    prompt.rateUsPopUp = &rate;
    engine::Button& rateButton = kit.button("Rate", rate, "Rate", {-110, -90}, {200, 64}, call<&PopupHandler_ZOR::RateUs>(prompt), kGreen);
    rateButton.onClick.addListener(call<&MenuOperaions::RatePanel>(menu));
    // Rated: from now on the back key on the menu asks before quitting.
    rateButton.onClick.addListener({"stores rateus = 1", [] { platform::Settings::current().setInt("rateus", 1); }});
    kit.button("Later", rate, "Later", {110, -90}, {200, 64}, hide(rate), kGrey);
    return rate;
}

engine::GameObject& buildExitPanel(SceneKit& kit, engine::GameObject& mainMenu, MainMenuButtons_ZOR& buttons) {
    engine::GameObject& exit = popUp(kit, "Exit", mainMenu, {0, 0}, {420, 240});
    kit.label("Text", exit, "Leave the game?", {0, 50}, {400, 60}, 26);
    kit.button("Quit", exit, "Quit", {-100, -50}, {180, 64}, call<&MainMenuButtons_ZOR::ExitApplication>(buttons), kGrey);
    kit.button("Stay", exit, "Stay", {100, -50}, {180, 64}, call<&MainMenuButtons_ZOR::ClosePanel>(buttons), kGreen);
    return exit;
}

// A countdown that announces a growing coin amount; its panel is the first child.
engine::GameObject& buildTimedReward(SceneKit& kit, engine::GameObject& mainMenu, engine::GameObject& front,
                                     const engine::Ref<engine::Text>& coinsLabel,
                                     std::vector<engine::Ref<engine::GameObject>>& menuButtons) {
    engine::GameObject& holder = kit.object("TimedReward", mainMenu);
    // The screen's size, so that the panel's dimming covers the whole menu.
    holder.addComponent<engine::RectTransform>().stretchToParent();
    engine::GameObject& panel = popUp(kit, "Panel", holder, {0, 0}, {420, 420});
    addClosingAnimator(panel);
    auto& reward = holder.addComponent<RewardAfterTime>();
    auto& payout = holder.addComponent<TimedRewardPayout>();
    payout.reward = &reward;
    payout.coinsLabel = coinsLabel;
    kit.label("Title", panel, "Coins on the way", {0, 160}, {400, 50}, 28);
    // What the countdown counts down to, and the coins it brings, each beside its number.
    kit.label("TimerCaption", panel, "Ready in", {-70, 100}, {180, 50}, 22).alignment = engine::TextAnchor::MiddleRight;
    reward.MyTimerText = &kit.label("Timer", panel, "02:00", {102, 100}, {140, 50}, 30);
    reward.MyTimerText->alignment = engine::TextAnchor::MiddleLeft;
    reward.Amount = &kit.counter("Amount", panel, "coin", "50", {10, 45}, {110, 40}, 26);
    reward.confirmText = &kit.label("Confirm", panel, "", {0, 0}, {380, 36}, 20);
    reward.rewardVideoCoins = &kit.label("VideoCoins", panel, "", {0, -35}, {380, 36}, 18);
    // Take pays what the panel announces before the panel confirms it and doubles the next amount.
    engine::Button& take = kit.button("Take", panel, "Take", {-100, -100}, {180, 60}, call<&TimedRewardPayout::Pay>(payout), kGreen);
    take.onClick.addListener(call<&RewardAfterTime::GetReward>(reward));
    take.onClick.addListener(call<&RewardAfterTime::Confirm>(reward));
    reward.TakeReward = &take;
    // A video watched to the end adds its bonus (VideoToDouble) to the coins the next Take pays.
    engine::Button& video = kit.button("Video", panel, "x2 (video)", {100, -100}, {180, 60}, nullptr, kBlue);
    askForVideo(video, VideoReward::TimedRewardBonus);
    reward.RewardedVideo = &video;
    kit.button("Close", panel, "Close", {0, -170}, {180, 50}, call<&RewardAfterTime::ClosePnl>(reward), kGrey);
    engine::Button& opener = kit.button("TimedRewardButton", front, "", {160, 97}, {150, 56},
                                        call<&RewardAfterTime::ShowRewardPanel>(reward));
    reward.ButtonTimerText = &kit.counter("Time", opener.gameObject(), "coin", "02:00", {0, 0}, {130, 50}, 20);
    // The coin on the opener turns while the countdown runs.
    if (engine::Transform* coin = opener.transform().find("TimeIcon")) coin->gameObject().addComponent<SetQuadsToRotate>();
    menuButtons.emplace_back(&opener.gameObject());
    return panel;
}

// The pause dialogue shows the run's coins and score; closing it brings the run's bar back.
void buildPauseSummary(SceneKit& kit, engine::GameObject& pause, engine::GameObject* runBar) {
    auto& summary = pause.addComponent<LevelSelection>();
    summary.CoinsText = &kit.counter("RunCoins", pause, "coin", "0", {-70, 97}, {120, 30}, 20);
    summary.ScoreText = &kit.counter("RunScore", pause, "score", "0", {70, 97}, {120, 30}, 20);
    pause.addComponent<LevelEndHandling>().MainGameData = runBar;
}

}  // namespace

void buildMenuServices(SceneKit& kit, const MenuServicesParts& parts,
                       std::vector<engine::Ref<engine::GameObject>>& menuButtons) {
    buildPauseSummary(kit, *parts.pause, parts.runBar);
    // Panels that ask for an interstitial when they open (the first after start-up may be skipped).
    for (engine::GameObject* s : parts.menuScreens) {
        auto& ads = s->addComponent<AdsCaller_ZOR>();
        ads.AdsType = s == parts.menuScreens.back() ? Adspref::Selection : Adspref::Menu;
    }
    engine::GameObject& rate = buildRatePanel(kit, *parts.mainMenu, *parts.menu);
    parts.menu->RateUs = &rate;

    // On the front page: its panels, and the back key's menu presses (routed by the back key).
    auto& buttons = parts.front->addComponent<MainMenuButtons_ZOR>();
    buttons.ownBackKey = false;
    buttons.RateUs = &rate;
    buttons.GDPRPanel = parts.privacy;
    engine::GameObject& exit = buildExitPanel(kit, *parts.mainMenu, buttons);
    buttons.ExistPanel = &exit;
    engine::GameObject& timed = buildTimedReward(kit, *parts.mainMenu, *parts.front, parts.menu->CoinsText, menuButtons);

    auto& back = parts.manager->gameObject().addComponent<BackKey>();
    for (engine::GameObject* p : parts.popUps) back.popUps.emplace_back(p);
    back.popUps.emplace_back(&timed);
    back.popUps.emplace_back(&rate);
    back.popUps.emplace_back(&exit);
    for (engine::GameObject* s : parts.menuScreens) back.menuScreens.emplace_back(s);
    back.menuFront = parts.front;
    back.runScreen = parts.runScreen;
    back.pauseDialogue = parts.pause;
    back.manager = parts.manager;
    back.menu = parts.menu;
    back.menuButtons = &buttons;
}
