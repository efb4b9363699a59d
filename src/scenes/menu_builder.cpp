/*
 * Builds the whole screen-space interface under one canvas and wires it to the game's components.
 * Each build step makes a screen, adds the component that runs it, binds buttons to that
 * component's methods and stores the widgets in its public fields, so at run time the components
 * work through those references. The steps share the game manager, the feedback layer and the
 * selection panel, and later steps read what earlier ones stored, so their order matters. Sibling
 * order decides what is drawn over what. Prices, rewards, delays and goals come from the two
 * content nodes, with ranges given where they are read.
 */
#include "scenes/menu_builder.h"

#include <memory>
#include <string>

#include "platform/engine/animation/animation.h"
#include "platform/engine/animation/animator.h"
#include "platform/engine/animation/animator_controller.h"
#include "platform/engine/render/material.h"
#include "platform/engine/particles/particle_system.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/model_view.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/slider.h"
#include "platform/engine/ui/text.h"
#include "platform/config/service_addresses.h"
#include "progression/achievement_box_claiminig.h"
#include "progression/achievement_manager.h"
#include "progression/balance_counter.h"
#include "progression/best_score_management.h"
#include "progression/carousel_layout.h"
#include "progression/carousel_swipe.h"
#include "progression/character_selection.h"
#include "progression/daily_day_look.h"
#include "progression/daily_reward_panel.h"
#include "progression/deactivating_message.h"
#include "progression/dont_have_coins.h"
#include "progression/game_over.h"
#include "progression/manage_pop_ups.h"
#include "progression/menu_operaions.h"
#include "progression/object_after_delay.h"
#include "progression/progress_percent.h"
#include "progression/reward_feedback.h"
#include "progression/settings_panel.h"
#include "progression/shop_operations.h"
#include "progression/unlock_unicorn_at_progress.h"
#include "run/continue_spend.h"
#include "run/controls_hint.h"
#include "run/tutorial_prompt.h"
#include "run/game_manger.h"
#include "scenes/loading_overlay.h"
#include "scenes/menu_services_builder.h"
#include "scenes/models/unicorn_model.h"
#include "scenes/screen_parts.h"
#include "scenes/promo_builder.h"
#include "run/main_character_controller.h"
#include "run/save_me.h"
#include "scenes/refresh_after_video.h"
#include "services/general_script.h"
#include "services/open_page.h"
#include "services/reward_video_ad_caller_zor.h"
#include "services/rewarded_video_confirmation_popup_zor.h"
#include "services/share_screen_script_zor.h"
#include "services/vibration_looping.h"
#include "track/coins_particel_effect.h"
#include "track/flying_gem.h"
#include "track/magnet_manager.h"
#include "track/rotoation.h"
#include "track/score_boost.h"
#include "track/score_effect.h"
#include "track/show_tutorial_manager.h"
#include "track/simple_coins.h"

using engine::vec2;
using namespace screen_parts;

namespace {
// The lit backdrop a card's unicorn stands on.
const engine::Color kStage{0.42f, 0.36f, 0.68f, 1};

// Prices, rewards and targets of the content files go up to this.
constexpr int kMaxAmount = 1000000;

// An offer of the game-over progress panel: its video switches the offer's canvas group off once
// paid, until the panel re-arms it.
void offerVideo(engine::Button& button, VideoReward reward) {
    button.gameObject().addComponent<engine::CanvasGroup>();
    askForVideo(button, reward);
}

// A panel whose buttons lead away from it: its first press is its answer (see CanvasGroup).
engine::GameObject& answersOnce(engine::GameObject& panel) {
    panel.addComponent<engine::CanvasGroup>().answersOnce = true;
    return panel;
}

// An animator with an "Idle" bool the game-over panel sets when an offer ends.
engine::Animator& offerAnimator(engine::GameObject& o) {
    // The one transition leads from "Pulse" to "Idle". Clearing the bool later does not by itself
    // bring the pulse back, as no transition goes the other way.
    auto controller = std::make_shared<engine::AnimatorController>(o.name());
    controller->addParameter("Idle", engine::AnimatorParameterType::Bool);
    controller->addState({"Pulse", emptyClip("pulse", 0.6f), 1, true, engine::StateEndAction::None});
    controller->addState({"Idle", emptyClip("idle", 1), 1, true, engine::StateEndAction::None});
    controller->addTransition({"Pulse", "Idle", {{"Idle", engine::ConditionMode::If, 0}}});
    auto& animator = o.addComponent<engine::Animator>();
    animator.setController(controller);
    return animator;
}

// The goals button's hints: it pulses while a goal waits to be claimed ("Play"); "Hand" goes with
// the hand hint pointing at it.
engine::Animator& goalsHighlight(engine::GameObject& button) {
    auto controller = std::make_shared<engine::AnimatorController>(button.name());
    controller->addParameter("Play", engine::AnimatorParameterType::Bool);
    controller->addParameter("Hand", engine::AnimatorParameterType::Bool);
    // Keys a scale of 1 instead of leaving the scale out, so a button that stops pulsing partway,
    // say at 1.1, is set back to its own size.
    auto still = std::make_shared<engine::AnimationClip>("still", 1.0f);
    still->scale({{0, engine::vec3(1)}, {1, engine::vec3(1)}});
    auto pulse = std::make_shared<engine::AnimationClip>("pulse", 0.8f);
    // Starts and ends at scale 1 with the peak of 1.18 halfway, so one beat joins the next without
    // a jump.
    pulse->scale({{0, engine::vec3(1)}, {0.4f, engine::vec3(1.18f, 1.18f, 1)}, {0.8f, engine::vec3(1)}});
    controller->addState({"Still", still, 1, true, engine::StateEndAction::None});
    controller->addState({"Pulse", pulse, 1, true, engine::StateEndAction::None});
    controller->addTransition({"Still", "Pulse", {{"Play", engine::ConditionMode::If, 0}}});
    controller->addTransition({"Pulse", "Still", {{"Play", engine::ConditionMode::IfNot, 0}}});
    auto& animator = button.addComponent<engine::Animator>();
    animator.setController(controller);
    return animator;
}

// Plain pointers to labels that belong to the scene; they serve only to carry a new row's labels
// to the component that shows them. A row may lack some balances, so `score` and `apples` can be
// null (see shopBalanceRow).
struct Balances {
    engine::Text *score, *apples, *carrots, *coins;
};

// A balance that counts to each new value and shows what changed it.
engine::Text& counted(engine::Text& balance, RewardFeedback& feedback) {
    // Returns the text it was given, so a call can be wrapped round the making of the label. Call
    // it once per label: each call adds another BalanceCounter to the same object.
    balance.gameObject().addComponent<BalanceCounter>().feedback = &feedback;
    return balance;
}

// Four counters 106 wide stand 114 apart, which leaves 8 between neighbours; the outer edges lie
// at 171 + 53 = 224, inside the panel's half width of 230. A wider counter or a larger font has to
// be checked against these numbers.
Balances balanceRow(SceneKit& kit, engine::GameObject& parent, float y, RewardFeedback& feedback) {
    engine::GameObject& row = kit.panel("Balances", parent, {0, y}, {460, 44}, kShade);
    // Small enough that a seven-digit balance still stands clear of the next one's icon.
    constexpr int kSize = 16;
    // The order here must match the fields of Balances: score, apples, carrots, coins. All four
    // are the same type, so a swap would compile and show one balance under another's icon. The
    // score is left out of the counting-up that the other three get.
    return {&kit.counter("Score", row, "score", "0", {-171, 0}, {106, 40}, kSize),
            &counted(kit.counter("Apples", row, "apple", "0", {-57, 0}, {106, 40}, kSize), feedback),
            &counted(kit.counter("Carrots", row, "carrot", "0", {57, 0}, {106, 40}, kSize), feedback),
            &counted(kit.counter("Coins", row, "coin", "0", {171, 0}, {106, 40}, kSize), feedback)};
}

// The shop's row: only the balances it deals in.
Balances shopBalanceRow(SceneKit& kit, engine::GameObject& parent, float y, RewardFeedback& feedback) {
    engine::GameObject& row = kit.panel("Balances", parent, {0, y}, {460, 44}, kShade);
    // The two nulls stand for score and apples. A caller may use only `carrots` and `coins` of
    // this result, which is why the shop copies those two itself and does not go through
    // showBalances.
    return {nullptr, nullptr, &counted(kit.counter("Carrots", row, "carrot", "0", {-80, 0}, {150, 40}, 18), feedback),
            &counted(kit.counter("Coins", row, "coin", "0", {80, 0}, {150, 40}, 18), feedback)};
}

// A balance row on a panel whose component shows the four balances.
template <class Panel>
void showBalances(SceneKit& kit, engine::GameObject& parent, float y, Panel& panel, RewardFeedback& feedback) {
    // Works for a component of any type that has the four text fields named below; a missing or
    // renamed field shows up as a compile error where the template is used.
    const Balances b = balanceRow(kit, parent, y, feedback);
    panel.ScoreText = b.score;
    panel.ApplesText = b.apples;
    panel.CarrotsText = b.carrots;
    panel.CoinsText = b.coins;
}

// Over every screen: the amounts that rise from a changed balance and the icons that fly to it.
RewardFeedback& feedbackLayer(SceneKit& kit, engine::GameObject& canvas) {
    // Made before the screens, because their balance counters take a reference to it, and moved to
    // the end of the canvas when everything else exists. Its flyers and amounts are made once,
    // hidden, and kept in lists for RewardFeedback to draw from.
    engine::GameObject& layer = kit.screen("Feedback", canvas, {0, 0, 0, 0});
    auto& feedback = layer.addComponent<RewardFeedback>();
    for (int i = 0; i < 16; ++i) {
        engine::GameObject& flyer = kit.icon("Flyer" + std::to_string(i), layer, "coin", {0, 0}, 34).gameObject();
        flyer.setActive(false);
        feedback.flyers.emplace_back(flyer.getComponent<engine::Image>());
    }
    for (int i = 0; i < 4; ++i) {
        engine::Text& amount = kit.label("Amount" + std::to_string(i), layer, "", {0, 0}, {160, 36}, 22);
        amount.fontStyle = engine::FontStyle::Bold;
        // An amount rises over live screens; if it were a raycast target it could take a press
        // meant for the button beneath it.
        amount.raycastTarget = false;
        amount.gameObject().setActive(false);
        feedback.amounts.emplace_back(&amount);
    }
    return feedback;
}

// Holds the state the build steps share for the length of one build() call. The constructor
// arguments are kept as references, so they have to outlive the builder. `manager`, `feedback` and
// `selectionPanel` are null until the step that fills them has run, and later steps dereference
// them without asking.
class ScreensBuilder {
public:
    ScreensBuilder(SceneKit& kit, const AssetNode& game, const AssetNode& progression, const BuiltRunner& runner,
                   const BuiltTrack& track)
        : kit(kit), game(game), progression(progression), runner(runner), track(track) {}

    void build() {
        engine::GameObject& canvas = kit.canvas("Canvas");
        // Has to be first: the run display, the game over, the selection and the menu all pass
        // `*feedback` to their counters.
        feedback = &feedbackLayer(kit, canvas);
        // Made without a parent, apart from the canvas, and ahead of the screens: their buttons
        // bind to `*manager`, and each screen records itself in one of its fields.
        engine::GameObject& managerObject = kit.object("GameManager", nullptr);
        manager = &managerObject.addComponent<GameManger>();
        managerObject.addComponent<GeneralScript>();  // takes and shares the screenshots
        manager->player = runner.runner;
        manager->PlayerCam = runner.camera;
        manager->PoolEffectsObject = runner.effects;
        manager->UnicornPoolTerrian = track.pool;

        // The run display comes before the "Continue?" panel, which links itself to the
        // CarrotSpend made there. The run display and the pause dialogue both come before the
        // menu, which hands them on to the menu services.
        buildRunDisplay(canvas);
        buildPause(canvas);
        buildSaveMe(canvas);
        buildGameOver(canvas);
        // The menu is made before the unicorns' panel, whose Back leads to it, and drawn after it.
        engine::GameObject& mainMenu = kit.screen("MainMenu", canvas, {0, 0, 0, 0});
        auto& menu = mainMenu.addComponent<MenuOperaions>();
        // Fills `selectionPanel`, which buildMenu dereferences, so it cannot move below that call.
        // It needs `menu` only as the target of its Back button; the menu's own fields are filled
        // later.
        buildSelection(canvas, menu);
        // The selection panel was added after the main menu and would cover it. Taking the last
        // index, childCount() - 1, puts the menu on top again; the loading cover, made next, then
        // lands above the menu.
        mainMenu.transform().setSiblingIndex(canvas.transform().childCount() - 1);
        buildMenu(mainMenu, menu);
        engine::GameObject& loading = kit.screen("Loading", canvas, {0.1f, 0.05f, 0.2f, 1}, false);
        kit.label("Text", loading, "Loading...", {0, 0}, {400, 60}, 30);
        // `menuManager` is set inside buildMenu. Were the cover wired before that call, it would
        // hold no menu and would lift without opening one.
        loading.addComponent<LoadingOverlay>().menu = manager->menuManager;
        manager->Loading = &loading;
        // Drawn last, over every screen.
        feedback->transform().setSiblingIndex(canvas.transform().children().size() - 1);
    }

private:
    // Builds two separate roots: the bar with coins, score and multiplier, and the "MainGamePlay"
    // screen with the pause button, countdown, hints and power-up bars. The manager keeps both, so
    // one can be shown without the other. The power-up bars go to components on the runner
    // instead, since those own the timers.
    void buildRunDisplay(engine::GameObject& canvas) {
        // The run's bar keeps to the screen's top edge on every shape, so the pause button has its
        // room under it.
        engine::GameObject& data = kit.panel("MainGameData", canvas, {0, 0}, {480, 60}, kShade);
        auto* top = data.getComponent<engine::RectTransform>();
        // With anchors and pivot all at the top centre, position zero puts the bar's top edge
        // exactly on the parent's top edge, whatever the parent's height.
        top->anchorMin = top->anchorMax = top->pivot = {0.5f, 1};
        top->setAnchoredPosition({0, 0});
        manager->CurrentCoinsCount = &kit.counter("Coins", data, "coin", "0", {-160, 0}, {140, 50}, 24);
        manager->ScoreCounter = &kit.counter("Score", data, "score", "0", {20, 0}, {190, 50}, 26);
        manager->XCounter = &kit.counter("X", data, "multiplier", "x1", {180, 0}, {100, 50}, 22);
        manager->MainGameData = &data;

        engine::GameObject& play = kit.screen("MainGamePlay", canvas, {0, 0, 0, 0}, false);
        // The pause button sits in the top right corner, under the score bar.
        engine::GameObject& pause =
            kit.iconButton("PauseButton", play, "pause", "", {0, 0}, {60, 60}, call<&GameManger::GamePause>(*manager), kGrey)
                .gameObject();
        auto* corner = pause.getComponent<engine::RectTransform>();
        corner->anchorMin = corner->anchorMax = corner->pivot = {1, 1};
        // Measured from the top right corner: 12 in from the side and 72 down, which is the bar's
        // height of 60 plus a gap of 12. Changing the bar's height means changing this too.
        corner->setAnchoredPosition({-12, -72});
        manager->PauseButton = &pause;
        manager->ResumeCountdown = &kit.label("ResumeCountdown", play, "3", {0, 60}, {200, 160}, 96);
        // A child of the countdown number, so the two appear and disappear together and the
        // manager has only one object to switch.
        kit.label("Caption", manager->ResumeCountdown->gameObject(), "The run goes on in", {0, 100}, {320, 36}, 22);
        manager->ResumeCountdown->gameObject().setActive(false);
        // A paid continue's carrots count down here as the run goes on.
        engine::GameObject& spend = kit.panel("CarrotSpend", play, {0, 150}, {170, 48}, kShade, false);
        auto& spent = spend.addComponent<ContinueSpend>();
        // counted() hands back the label, so the BalanceCounter it has just added is fetched from
        // the label's object. ContinueSpend drives that counter, not the text.
        spent.Balance = counted(kit.counter("Carrots", spend, "carrot", "0", {6, 0}, {120, 44}, 24), *feedback)
                            .gameObject()
                            .getComponent<BalanceCounter>();
        // buildSaveMe reads this field later to tell the spend display which panel it belongs to.
        manager->CarrotSpend = &spent;
        // The run's controls: a swipe hint shown for a few seconds each time they appear.
        engine::GameObject& controls = kit.panel("Controls", play, {0, -300}, {440, 60}, {0, 0, 0, 0}, false);
        engine::GameObject& hint = kit.panel("Hint", controls, {0, 0}, {440, 60}, kShade);
        kit.label("Text", hint, "Swipe to change lane, jump and slide", {0, 0}, {440, 60}, 18);
        controls.addComponent<ControlsHint>().Hint = &hint;
        // The tutorial says which move its next obstacle asks for, and the hand points the way: at
        // the screen's foot, under the runner, whatever the window's shape.
        engine::GameObject& prompt = kit.panel("TutorialPrompt", play, {0, 0}, {460, 110}, {0, 0, 0, 0});
        auto* foot = prompt.getComponent<engine::RectTransform>();
        // Anchored at the bottom centre, so the prompt stands 12 above the screen's lower edge at
        // every height.
        foot->anchorMin = foot->anchorMax = foot->pivot = {0.5f, 0};
        foot->setAnchoredPosition({0, 12});
        // The visible part is a child of the prompt, again so that hiding it leaves the object
        // with the TutorialPrompt component active. Hand and message are inside it and go with it.
        engine::GameObject& move = kit.panel("Move", prompt, {0, 0}, {460, 110}, kShade, false);
        auto& tutorial = prompt.addComponent<TutorialPrompt>();
        tutorial.Panel = &move;
        tutorial.Hand = &kit.label("Hand", move, "", {0, 22}, {120, 60}, 48);
        tutorial.Message = &kit.label("Message", move, "", {0, -32}, {460, 40}, 20);
        engine::GameObject& high = kit.panel("HighScore", play, {0, 215}, {300, 50}, kShade, false);
        // The caption and its number meet at the middle with a space between them.
        kit.label("Caption", high, "Left to your best", {-68, 0}, {180, 50}, 16).alignment = engine::TextAnchor::MiddleRight;
        // The caption's box ends at -68 + 90 = 22 and this one starts at 92 - 58 = 34. With the
        // texts aligned towards each other, that leaves a gap of 12 however long the number is.
        manager->RemainingScoreText = &kit.label("Remaining", high, "", {92, 0}, {116, 50}, 20);
        manager->RemainingScoreText->alignment = engine::TextAnchor::MiddleLeft;
        manager->Controls = &controls;
        manager->HighScore = &high;
        manager->MainGamePlay = &play;

        // A power-up's time left, its icon at the bar's left end.
        auto powerBar = [&](const char* name, const char* icon, float y, engine::Color color) -> engine::Slider& {
            engine::GameObject& o = kit.panel(name, play, {-120, y}, {160, 20}, kShade, false);
            auto& slider = o.addComponent<engine::Slider>();
            kit.panel("Fill", o, {0, 0}, {160, 20}, color);
            // The icon covers -109 to -83 in the bar's own units, just outside the bar's left edge
            // at -80, so the fill never runs under it.
            kit.icon("Icon", o, icon, {-96, 0}, 26);
            return slider;
        };
        // The runner must already carry MagnetManager and ScoreBoost when the screens are built,
        // since both are dereferenced here. The bars are 20 tall and 32 apart, so both can show at
        // once with 12 between them.
        runner.runner->getComponent<MagnetManager>()->MagnetBooster = &powerBar("MagnetBar", "magnet", 305, {0.9f, 0.2f, 0.2f, 1});
        runner.runner->getComponent<ScoreBoost>()->ScoreBooster = &powerBar("BoosterBar", "booster", 273, {0.6f, 0.2f, 0.95f, 1});
    }

    void buildPause(engine::GameObject& canvas) {
        // Resume and Home exclude each other. With one answer allowed, a quick second press cannot
        // go home after the run has been told to go on, or the reverse.
        engine::GameObject& pause = answersOnce(popUp(kit, "PauseDialogue", canvas, {0, 50}, {320, 320}));
        kit.label("Title", pause, "Paused", {0, 150}, {300, 60}, 34);
        kit.button("Resume", pause, "Resume", {0, 40}, {220, 70}, call<&GameManger::ResumeGame>(*manager), kGreen);
        kit.button("Home", pause, "Home", {0, -60}, {220, 70}, call<&GameManger::Home>(*manager));
        manager->PauseDialogue = &pause;
    }

    // Offers a paid or a video continue while a countdown bar runs. SaveMe gets both buttons as
    // objects, so that it can show the one that fits the carrots the player has, and the labels it
    // fills with price and balance. The component is added before the buttons because their
    // actions bind to it.
    void buildSaveMe(engine::GameObject& canvas) {
        engine::GameObject& panel = answersOnce(popUp(kit, "SaveMe", canvas, {0, 10}, {360, 480}));
        kit.label("Title", panel, "Continue?", {0, 200}, {300, 60}, 34);
        engine::Image& cooldown = kit.bar("Cooldown", panel, {0, 120}, {300, 24}, kGreen);
        SaveMe& saveMe = panel.addComponent<SaveMe>();
        // One way on shows, paying or, with too few carrots, a video: both stand in the same place,
        // midway down the panel, so neither leaves a gap where the other hides.
        const engine::vec2 offerAt{0, -30};
        // Has no caption of its own; the price counter and the word beside it are children. SaveMe
        // holds the word as a separate label, so it can be changed along with the number.
        engine::Button& pay = kit.button("PayCarrots", panel, "", offerAt, {260, 80}, call<&SaveMe::ButtonSaveMeClick>(saveMe),
                                         {1, 0.55f, 0.1f, 1});
        saveMe.textKey = &kit.counter("Price", pay.gameObject(), "carrot", "1", {-45, 0}, {100, 70}, 30);
        saveMe.priceCaption = &kit.label("Caption", pay.gameObject(), "carrots", {70, 0}, {110, 70}, 20);
        // The countdown stops while the video is asked for; its outcome arrives by the video events.
        engine::Button& video = kit.button("WatchVideo", panel, "", offerAt, {260, 80}, call<&SaveMe::WaitForVideo>(saveMe), kBlue);
        // Gives the button its second job. Its own action, bound when it was made, is
        // WaitForVideo; this call attaches the video request and names SaveMe as the reward.
        askForVideo(video, VideoReward::SaveMe);
        kit.icon("VideoIcon", video.gameObject(), "video", {-100, 0}, 40);
        kit.label("Caption", video.gameObject(), "Watch a video", {20, 14}, {200, 40}, 20);
        saveMe.totalTextKeyForReward = &kit.counter("VideoPrice", video.gameObject(), "carrot", "", {20, -18}, {80, 30}, 16);
        // The carrots the player has: icon, caption and count on one row.
        kit.label("BalanceCaption", panel, "Carrots:", {-85, -180}, {110, 40}, 20).alignment = engine::TextAnchor::MiddleRight;
        kit.icon("BalanceIcon", panel, "carrot", {-5, -180}, 30);
        saveMe.totalTextKey = &kit.label("Balance", panel, "", {56, -180}, {80, 40}, 20);
        saveMe.totalTextKey->alignment = engine::TextAnchor::MiddleLeft;
        saveMe.iconCooldown = &cooldown;
        saveMe.SaveMeCarrots = &pay.gameObject();
        saveMe.SaveMeVideo = &video.gameObject();
        saveMe.GameManager = manager;
        // The lower bound of 1 keeps a zero countdown out of the content, which would leave no
        // time to answer.
        saveMe.timeCooldown = game["saveMeSeconds"].asInt(1, 60);
        addClosingAnimator(panel);
        manager->SaveMeDialogue = &panel;
        // Works only because buildRunDisplay has run. If the order were turned round, the test
        // would be false and the spend display would be left without its panel, with no error to
        // show it.
        if (manager->CarrotSpend) manager->CarrotSpend->Panel = &panel;
    }

    // Builds the end of a run as pages inside one screen: the results with the claim, the progress
    // panel with the unicorn offer and the buttons leading on, and the page for a new best.
    // GameOver keeps a reference to each page and to the parts it changes. Smaller components on
    // the pages look after the unicorn offer, the delayed buttons and the celebration. The last
    // part made is the emitter for the flying coins.
    void buildGameOver(engine::GameObject& canvas) {
        engine::GameObject& panel = kit.screen("GameOver", canvas, {0.12f, 0.08f, 0.25f, 0.97f}, false);
        GameOver& over = panel.addComponent<GameOver>();

        // The results: score, balances, the run's coins with the claim and the double-coins offer.
        engine::GameObject& results = kit.screen("Results", panel, {0, 0, 0, 0});
        kit.label("Title", results, "Game Over", {0, 300}, {400, 60}, 36);
        over.CurrentScore = &kit.counter("Score", results, "score", "0", {0, 230}, {260, 60}, 40);
        engine::GameObject& totals = kit.panel("Totals", results, {0, 160}, {460, 50}, kShade);
        // Not wrapped in counted(), unlike the apples and carrots next to it: the flying coins
        // already count this number up, and a BalanceCounter would animate the same text a second
        // time.
        over.TotalCoins = &kit.counter("TotalCoins", totals, "coin", "0", {-150, 0}, {150, 50}, 22);
        // The flying coins of the claim head for the balance they count up.
        over.TotalCoins->gameObject().setTag("CoinTarget");
        over.TotalApples = &counted(kit.counter("TotalApples", totals, "apple", "0", {0, 0}, {130, 50}, 22), *feedback);
        over.TotalCarrots = &counted(kit.counter("TotalCarrots", totals, "carrot", "0", {150, 0}, {130, 50}, 22), *feedback);
        engine::GameObject& coins = kit.panel("RunCoins", results, {0, 20}, {420, 170}, kCard);
        kit.label("Caption", coins, "Coins this run", {0, 68}, {300, 26}, 16);
        over.CurrentCoins = &kit.counter("CurrentCoins", coins, "coin", "0", {0, 34}, {160, 44}, 30);
        engine::Button& claim =
            kit.button("ClaimBTN", coins, "Claim", {-100, -40}, {170, 60}, call<&GameOver::ClaimNow>(over), kGreen);
        // Made without an action, as the video request added on the next line is what a press
        // does. The same pattern, a null action followed by askForVideo or offerVideo, is used for
        // the other plain video buttons.
        engine::Button& doubleIt = kit.button("DoubleIt", coins, "", {100, -40}, {170, 60}, nullptr, kBlue);
        askForVideo(doubleIt, VideoReward::DoubleCoins);
        over.DoubleCoins = &kit.label("DoubleCoins", doubleIt.gameObject(), "x2", {18, 0}, {120, 60}, 22);
        // The button and its icon each get an animator with a controller of their own, so "Idle"
        // has to be set on both to end the offer's look.
        over.DoubleIt = &offerAnimator(doubleIt.gameObject());
        engine::GameObject& icon = kit.icon("VideoIcon", doubleIt.gameObject(), "video", {-52, 0}, 40).gameObject();
        over.VideoIcon = &offerAnimator(icon);
        over.ClaimBTN = &claim.gameObject();
        over.GameCompletePanel = &results;

        // After the claim: the unicorn progress bar, its offers, and the way on.
        engine::GameObject& progress = kit.screen("ProgressPanel", panel, {0, 0, 0, 0}, false);
        auto& unlock = progress.addComponent<UnlockUnicornAtProgress>();
        kit.label("Title", progress, "A new unicorn is on its way!", {0, 250}, {440, 60}, 24);
        // One image with three users: GameOver, UnlockUnicornAtProgress and the percent label all
        // refer to this fill. The label reads the bar itself, so the number follows the fill as it
        // moves and cannot drift from it.
        engine::Image& fill = kit.bar("FillingBar", progress, {0, 180}, {380, 30}, {1, 0.5f, 0.85f, 1});
        over.FillingBar = &fill;
        // How far the bar is, on the bar as it fills, after the unicorn it leads to.
        kit.icon("FillingBarIcon", progress, "unicorn", {-212, 180}, 32);
        // The bar spans -190 to 190. This box starts at 4 - 186 = -182, so the left-aligned number
        // begins 8 inside the bar, while the unicorn icon ends at -196, 6 short of it.
        engine::Text& percent = kit.label("Percent", progress, "0%", {4, 180}, {372, 30}, 18);
        percent.alignment = engine::TextAnchor::MiddleLeft;
        percent.gameObject().addComponent<ProgressPercent>().bar = &fill;
        unlock.fillBar = &fill;
        unlock.progressPanel = &progress;
        unlock.gameManager = manager;
        // The offered unicorn's own model, in its look, on a stage of its own as on its carousel card;
        // the runner keeps the ridden one's coat.
        engine::GameObject& preview = kit.panel("Preview", progress, {0, -18}, {130, 96}, kStage);
        engine::GameObject& offered = kit.object("Unicorn", preview);
        // Switched off before its parts are added, so the model does not come to life as an
        // ordinary object on the panel; the ModelView below is what gets it to show. The carousel
        // cards and the galloping unicorn are built in the same order.
        offered.setActive(false);
        // A separate material, because the offered look differs from the ridden one: changing the
        // texture on the runner's material would recolour the runner too.
        unlock.UnicornMat = engine::Material::create("OfferedUnicorn");
        buildUnicornModel(kit, offered, unlock.UnicornMat, runner.unicornMeshes);
        preview.addComponent<engine::ModelView>().model = &offered;
        unlock.preview = &preview;
        over.unicornOffer = &unlock;
        // The runner wears a single coat material: both of its slots dress that one.
        unlock.PlayerMat = runner.unicornMaterial;
        unlock.PlayerMat1 = runner.unicornMaterial;
        unlock.textures = runner.unicornLooks;
        // ClaimData and UpgradeBarData have the same place and size, so only one of them should
        // show at a time. GameOver holds both and can switch between them.
        engine::GameObject& claimData = kit.panel("ClaimData", progress, {0, 80}, {420, 90}, kCard, false);
        offerVideo(kit.iconButton("ClaimUnicorn", claimData, "video", "Claim it", {-100, 0}, {190, 60}, nullptr, kBlue),
                   VideoReward::ClaimUnicorn);
        kit.button("LoseIt", claimData, "Lose it", {110, 0}, {150, 60}, call<&GameOver::LoseIt>(over), kGrey);
        over.ClaimData = &claimData;
        engine::GameObject& upgrade = kit.panel("UpgradeBarData", progress, {0, 80}, {420, 90}, kCard, false);
        // "+20%" is only a caption. The reward is chosen by VideoReward::ProgressBar, so a change
        // in what that pays has to be repeated in this text by hand.
        offerVideo(kit.iconButton("WatchVideo", upgrade, "video", "+20%", {0, 0}, {220, 60}, nullptr, kBlue),
                   VideoReward::ProgressBar);
        over.UpgradeBarData = &upgrade;
        over.ProgressPanel = &progress;

        engine::GameObject& buttons =
            answersOnce(kit.panel("MainGameBTNs", progress, {0, -150}, {460, 160}, {0, 0, 0, 0}, false));
        kit.button("PlayAgain", buttons, "Play again", {0, 40}, {260, 70}, call<&GameManger::PlayAgain>(*manager), kGreen);
        kit.button("Home", buttons, "Home", {-150, -45}, {130, 60}, call<&GameManger::Home>(*manager));
        kit.button("Shop", buttons, "Shop", {0, -45}, {130, 60}, call<&GameManger::Shop>(*manager));
        kit.button("Unicorns", buttons, "Unicorns", {150, -45}, {130, 60}, call<&GameManger::ShowSelection>(*manager));
        over.MainGameBTNs = &buttons;
        // Sits on the progress panel and not on the row it reveals, because the row starts out of
        // sight and needs something outside it to bring it up. A delay of 0 is within the range
        // allowed.
        auto& reveal = progress.addComponent<ObjectAfterDelay>();
        reveal.ObjectToShow = &buttons;
        reveal.delayInterval = game["gameOverButtonsDelay"].asFloat(0, 60);

        engine::GameObject& best = answersOnce(kit.screen("BestScorePanel", panel, {0.3f, 0.1f, 0.4f, 0.97f}, false));
        auto& celebrate = best.addComponent<BestScoreManagement>();
        kit.label("Title", best, "New best score!", {0, 200}, {440, 60}, 32);
        // The star over the number, both centred under the title, however many digits it counts through.
        kit.icon("BestScoreIcon", best, "score", {0, 135}, 52);
        celebrate.BestScoreText = &kit.label("BestScore", best, "0", {0, 75}, {300, 64}, 48);
        // Under the number the ridden unicorn gallops, in its own look, seen from the side.
        engine::GameObject& stage = kit.panel("RunningUnicorn", best, {0, -22}, {240, 110}, {0, 0, 0, 0});
        stage.getComponent<engine::Image>()->raycastTarget = false;
        engine::GameObject& runningModel = kit.object("Unicorn", stage);
        runningModel.setActive(false);
        // Uses the runner's own material on purpose, in contrast to the offered unicorn above:
        // whatever look the player rides in appears here without being copied.
        buildUnicornModel(kit, runningModel, runner.unicornMaterial, runner.unicornMeshes);
        auto& gallop = runningModel.addComponent<engine::Animation>();
        gallop.addClip(unicornRunClip());
        auto& side = stage.addComponent<engine::ModelView>();
        side.model = &runningModel;
        side.yaw = -90;
        // No swing keeps the side view still; the unicorns on the carousel cards turn to and fro.
        side.swing = 0;
        celebrate.anim = &gallop;
        engine::Button& tap = kit.button("TapToContinue", best, "Tap to continue", {0, -200}, {300, 70},
                                         call<&BestScoreManagement::TapHere>(celebrate), kGreen);
        celebrate.tapToPlay = &tap.gameObject();
        // Each firework is a child whose own first child bursts; the last child never plays.
        engine::GameObject& fireworks = kit.object("Fireworks", best);
        const engine::Color colours[] = {{1, 0.4f, 0.6f, 1}, {0.5f, 0.8f, 1, 1}, {1, 0.9f, 0.3f, 1}, {0.7f, 1, 0.5f, 1}};
        // Four fireworks are made and, as the last child is never played, three of them burst. To
        // get one more burst, raise the count here and add a colour, since `colours` is indexed by
        // the same `i`.
        for (int i = 0; i < 4; ++i) {
            engine::GameObject& firework = kit.object("Firework" + std::to_string(i), fireworks);
            // Spreads them 100 apart and staggers the height by 40: (-150, 260), (-50, 220), (50,
            // 260), (150, 220).
            firework.transform().setLocalPosition({-150.f + 100.f * float(i), 260.f - 40.f * float(i % 2), 0});
            // On a screen sparks fly in screen pixels and are sized in canvas units.
            auto& burst = kit.object("Burst", firework).addComponent<engine::ParticleSystem>();
            // With no automatic start and no loop, a firework stays dark until it is played, and
            // then goes off once for each time it is played.
            burst.playOnAwake = false;
            burst.loop = false;
            burst.duration = 0.6f;
            burst.startLifetime = 0.9f;
            // All 40 sparks leave together, since the steady emission is 0. At a speed of 120 for
            // 0.9 seconds a spark travels about 108 pixels, if nothing else acts on it.
            burst.burstCount = 40;
            burst.emissionRate = 0;
            burst.coneAngle = 180;
            burst.startSpeed = 120;
            burst.startSize = 12;
            // Seeds 1 to 4, one for each firework, so that their spark patterns differ.
            burst.randomSeed = uint32_t(i + 1);
            burst.startColor = glm::vec4(colours[i].r, colours[i].g, colours[i].b, colours[i].a);
        }
        fireworks.addComponent<Rotoation>().Speed = 12;  // the bursts wheel slowly round the view
        fireworks.transform().setSiblingIndex(0);          // behind the title, number and buttons
        celebrate.Particles = &fireworks;
        // The game over's numbers count up with a pulse.
        for (engine::Text* label : {over.CurrentScore.get(), over.CurrentCoins.get(), over.DoubleCoins.get(),
                                    celebrate.BestScoreText.get()})
            label->gameObject().addComponent<ScoreEffect>();
        // A new best is worth showing: a screenshot of this view through the share sheet. Sharing
        // stays on the view, so it is no answer: Tap to continue still leads on.
        engine::Button& share = kit.button("Share", best, "Share", {0, -110}, {200, 56}, nullptr, kBlue);
        share.spendsAnswer = false;
        // The share component is put on the button itself, which has to exist first; that is why
        // the button is made without an action and the listener is added afterwards.
        share.onClick.addListener(call<&ShareScreenScript_ZOR::ShareScreenShot>(share.gameObject().addComponent<ShareScreenScript_ZOR>()));
        celebrate.gameComplete = &over;
        over.BestScorePanel = &best;

        engine::GameObject& emitter = kit.object("CoinEmitter", panel);
        auto& flying = emitter.addComponent<CoinsParticelEffect>();
        engine::GameObject& coinImage = kit.panel("FlyingCoin", emitter, {0, 0}, {28, 28}, {1, 0.82f, 0.1f, 1}, false);
        coinImage.addComponent<SimpleCoins>().speed = 900;
        flying.coinImage = &coinImage;
        flying.Prepare(12);  // about as many as are on their way at once
        over.coinsEmitter = &flying;
        manager->GameOverManager = &panel;
    }

    // Makes one card per entry of the content's "unicorns" list, in a strip that slides under a
    // fixed view. CharacterSelection receives prices and currencies as lists in card order, so the
    // card's index links a unicorn's price, currency, look and place. Below the strip, four
    // widgets share one spot: two purchase buttons, "Riding" and "Ride".
    void buildSelection(engine::GameObject& canvas, MenuOperaions& menu) {
        engine::GameObject& panel = kit.screen("UnicornSelection", canvas, {0.15f, 0.1f, 0.3f, 0.97f}, false);
        auto& selection = panel.addComponent<CharacterSelection>();
        showBalances(kit, panel, 370, selection, *feedback);
        // The carousel view gives way to a not-enough panel; the balances stay in sight.
        engine::GameObject& carousel = kit.screen("Carousel", panel, {0, 0, 0, 0});
        kit.label("Title", carousel, "Unicorns", {0, 300}, {400, 60}, 32);
        // The strip of unicorn cards moves by one slot per browse.
        // The selection puts the strip back at its parent's centre each time it opens: the cards
        // carry the height they are shown at.
        engine::GameObject& strip = kit.panel("Strip", carousel, {0, 0}, {300, 260}, {0, 0, 0, 0});
        const AssetNode unicorns = game["unicorns"];
        for (size_t i = 0; i < unicorns.size(); ++i) {
            const AssetNode u = unicorns.at(i);
            engine::GameObject& card = kit.panel("Unicorn" + std::to_string(i), strip,
                                                 {CharacterSelection::kSlotWidth * float(i), 120}, {260, 260}, kCard);
            card.addComponent<engine::CanvasGroup>();  // the layout fades it near the screen's edge
            // Each card shows its unicorn's own model in its own look, turning to and fro.
            engine::GameObject& look = kit.panel("Look", card, {0, 18}, {236, 190}, kStage);
            engine::GameObject& model = kit.object("Unicorn", look);
            model.setActive(false);
            engine::MaterialHandle coat = engine::Material::create("Card" + u["name"].asString());
            // The content may list more unicorns than there are looks. A card beyond the last look
            // keeps its plain material, where an unguarded index would read past the end.
            if (i < runner.unicornLooks.size()) coat->setMainTexture(runner.unicornLooks[i]);
            buildUnicornModel(kit, model, coat, runner.unicornMeshes);
            look.addComponent<engine::ModelView>().model = &model;
            kit.label("Name", card, u["name"].asString(), {0, -105}, {250, 40}, 22);
            // Price and purchaseTypes each get exactly one entry per card. An entry skipped in one
            // list would shift every later unicorn to the wrong price or currency.
            selection.Price.push_back(u["price"].asInt(0, kMaxAmount));
            const std::string currency = u["currency"].asString();
            // The choice below treats whatever is not "coins" as apples. This test stops a
            // misspelt currency from quietly turning a coin price into an apple price.
            if (currency != "coins" && currency != "apples") u["currency"].fail("expected coins or apples");
            selection.purchaseTypes.push_back(currency == "coins" ? CharacterSelection::PurchaseType::Coins
                                                                  : CharacterSelection::PurchaseType::Apple);
        }
        selection.ParentObject = &strip.transform();
        // Card i stands i slots to the right of the strip's centre, so moving the strip by this
        // value i times brings that card to the middle: for card 2, +2 slots and -2 slots cancel
        // out.
        selection.MoveByValue = -CharacterSelection::kSlotWidth;
        selection.SelectionPanel = &carousel;
        carousel.addComponent<CarouselLayout>().selection = &selection;
        carousel.addComponent<CarouselSwipe>().selection = &selection;
        selection.left = &kit.button("Left", carousel, "<", {-200, 120}, {60, 80}, call<&CharacterSelection::Left>(selection), kGrey);
        selection.right = &kit.button("Right", carousel, ">", {200, 120}, {60, 80}, call<&CharacterSelection::Right>(selection), kGrey);
        // This button and the apple one stand in the same place and both call Buy; they differ in
        // icon, colour and price label. The selection holds both objects, so that the one matching
        // the unicorn's currency can be shown.
        engine::Button& coins = kit.button("CoinsPurchase", carousel, "", {0, -90}, {260, 70}, call<&CharacterSelection::Buy>(selection));
        kit.label("Caption", coins.gameObject(), "Buy", {-75, 0}, {90, 70}, 22);
        selection.PurchaseWithCoins = &kit.counter("Price", coins.gameObject(), "coin", "", {40, 0}, {140, 70}, 24);
        engine::Button& apples = kit.button("ApplePurchase", carousel, "", {0, -90}, {260, 70}, call<&CharacterSelection::Buy>(selection),
                                            {0.9f, 0.25f, 0.25f, 1});
        kit.label("Caption", apples.gameObject(), "Buy", {-75, 0}, {90, 70}, 22);
        selection.PurchaseWithApple = &kit.counter("Price", apples.gameObject(), "apple", "", {40, 0}, {140, 70}, 24);
        selection.CoinsPurchase = &coins.gameObject();
        selection.ApplePurchase = &apples.gameObject();
        selection.Selected = &kit.panel("Selected", carousel, {0, -90}, {260, 70}, kGrey, false);
        kit.label("Text", *selection.Selected, "Riding", {0, 0}, {260, 70}, 22);
        engine::Button& ride = kit.button("Unlocked", carousel, "Ride", {0, -90}, {260, 70},
                                          call<&CharacterSelection::SelectUnicorn>(selection), kGreen);
        ride.gameObject().setActive(false);
        selection.Unlocked = &ride.gameObject();
        kit.iconButton("Back", carousel, "back", "Back", {0, -330}, {200, 60}, call<&MenuOperaions::OpenMenu>(menu), kGrey);
        // Made under the panel and not under the carousel: the carousel is hidden while a
        // not-enough panel is up, and a child of it would be hidden as well. The amounts in the
        // captions are plain text and have to agree with what Coins200 and Apples20 pay.
        selection.DontHaveCoin = &notEnough<&CharacterSelection::HideDontHave>(panel, "DontHaveCoin", "Not enough coins", "Get 200 coins",
                                            VideoReward::Coins200, selection);
        selection.DontHaveApple = &notEnough<&CharacterSelection::HideDontHave>(panel, "DontHaveApple", "Not enough apples", "Get 20 apples",
                                             VideoReward::Apples20, selection);
        addClosingAnimator(panel);
        selectionPanel = &panel;
        manager->UnicornSelection = &panel;
    }

    // A not-enough panel: its video pays `reward`, then `owner` shows the new balance and closes
    // the panel with `close`, as its close button does.
    template <auto Close, class Owner>
    engine::GameObject& notEnough(engine::GameObject& parent, const std::string& name, const std::string& message,
                                  const std::string& caption, VideoReward reward, Owner& owner) {
        // `Close` is a template argument, so the same method serves the Close button and the
        // refresh after the video, and the two cannot come to differ. Owner needs an UpdateUI
        // method besides.
        engine::GameObject& box = popUp(kit, name, parent, {0, 0}, {380, 260});
        kit.label("Message", box, message, {0, 90}, {360, 50}, 24);
        auto& missing = kit.label("Missing", box, "", {0, 50}, {360, 30}, 18);
        engine::Button& video = kit.iconButton("WatchVideo", box, "video", caption, {0, -15}, {260, 60}, nullptr, kBlue);
        askForVideo(video, reward);
        // The callback runs long after this function has returned, so it takes a Ref and not the
        // `owner` reference. If the owner is gone by then, get() gives null and nothing is called.
        engine::Ref<Owner> target(owner);
        video.gameObject().addComponent<RefreshAfterVideo>().refresh = [target] {
            if (Owner* o = target.get()) {
                o->UpdateUI();
                (o->*Close)();
            }
        };
        // Handles the apples panel too, despite its name; it is given the video button and the
        // line that says how much is missing.
        auto& panel = box.addComponent<DontHaveCoins>();
        panel.rewarded = &video;
        panel.missingText = &missing;
        kit.iconButton("Close", box, "close", "Close", {0, -90}, {170, 56}, call<Close>(owner), kGrey);
        return box;
    }

    // Fills the main menu: the front page with its buttons, then the shop, daily reward, goals,
    // settings and privacy pages, and last the services that need all of these. It relies on
    // earlier steps for the pause dialogue, the run's two roots and the selection panel, and it
    // sets `menuManager`, which the loading cover needs afterwards.
    void buildMenu(engine::GameObject& mainMenu, MenuOperaions& menu) {
        menu.gameManager = manager;
        // The menu swaps the runner's looks, not the runner: its controller has to have started
        // before the first run begins.
        menu.RealUnicorn = &runner.runner->transform().find("Model")->gameObject();
        menu.MenuUnicorn = runner.menuUnicorn;
        manager->MainMenu = &mainMenu;
        // The loading cover in build() takes its menu from this field.
        manager->menuManager = &menu;

        engine::GameObject& front = kit.screen("Menu", mainMenu, {0, 0, 0, 0});
        // Tap to play switches the front page's buttons off while the run starts.
        front.addComponent<engine::CanvasGroup>();
        showBalances(kit, front, 310, menu, *feedback);
        kit.label("Title", front, "Unicorn Run", {0, 240}, {440, 70}, 44);
        kit.button("TapToPlay", front, "Tap to play", {0, -180}, {300, 90}, call<&MenuOperaions::TabToPlay>(menu), kGreen);
        // Gathers whatever the tutorial hides on the front page: the side buttons here, then the
        // goals button with its two labels and the settings button. The list is passed by
        // reference to the steps that add to it, gets a listener on each button at the end, and
        // finally moves to the tutorial.
        std::vector<engine::Ref<engine::GameObject>> menuButtons;
        auto side = [&](const char* name, const char* caption, float y, engine::UiAction fn) {
            menuButtons.emplace_back(&kit.button(name, front, caption, {-160, y}, {150, 56}, std::move(fn)).gameObject());
        };
        side("ShopButton", "Shop", 165, call<&MenuOperaions::OpenShop>(menu));
        side("UnicornsButton", "Unicorns", 97, call<&MenuOperaions::OpenHero>(menu));
        side("RewardButton", "Daily", 29, call<&MenuOperaions::OpenReward>(menu));
        menu.Menu = &front;
        buildMenuPromotion(kit, front, assetsFolderOf(game));

        buildShop(mainMenu, menu);
        buildDailyReward(mainMenu, menu);
        menu.HeroSelection = selectionPanel;
        // The selection panel was built before the menu and belongs to the canvas, so its
        // ManagePopUps is added here; the shop and the daily reward add theirs in their own steps.
        selectionPanel->addComponent<ManagePopUps>().menuManager = &menu;
        buildAchievements(mainMenu, front, menuButtons);
        buildSettings(mainMenu, front, menuButtons);

        // The consent left unanswered on the loading screen, asked in the same words.
        engine::GameObject& privacy = popUp(kit, "Privacy", mainMenu, {0, 0}, {460, 260});
        // Reads the text from the first scene's own content file, so the wording exists once and a
        // change there reaches both places.
        const AssetNode first = loadAsset(assetsFolderOf(game) + "/first_scene.json");
        kit.label("Text", privacy, first["privacyText"].asString(), {0, 60}, {440, 100}, 20);
        kit.button("Accept", privacy, "Accept", {-110, -60}, {200, 64}, call<&MenuOperaions::AcceptPolicy>(menu), kGreen);
        kit.button("ReadPolicy", privacy, "Read policy", {110, -60}, {200, 64}, {"opens the privacy-policy page", [] {
                       // The address is looked up when the button is pressed, not when the menu is
                       // built, so the press uses what is current at that moment.
                       OpenPage(platform::ServiceAddresses::current().privacyPolicy, "privacy-policy page");
                   }});
        menu.Privacy = &privacy;
        MenuServicesParts services;
        services.mainMenu = &mainMenu;
        services.front = &front;
        services.privacy = &privacy;
        services.pause = manager->PauseDialogue.get();
        services.runScreen = manager->MainGamePlay.get();
        services.runBar = manager->MainGameData.get();
        services.menuScreens = {menu.Shop.get(), menu.DailyReward.get(), selectionPanel};
        // These paths repeat the names given in the build steps, counted from the main menu:
        // "NewDraw", for instance, is a child of "BigAchievmentBox". Renaming or moving one of
        // those panels means changing its path here, as the result is dereferenced at once. All
        // the steps above must therefore have run.
        for (const char* name : {"Shop/GetCoins", "Settings", "BigAchievmentBox", "BigAchievmentBox/NewDraw", "AchievmentBox", "ClaimBox"})
            services.popUps.push_back(&mainMenu.transform().find(name)->gameObject());
        // The not-enough panels close as their Close button closes them.
        const auto& selection = *selectionPanel->getComponent<CharacterSelection>();
        // These come from the components' references and not from paths. The two of the selection
        // hang under the canvas, outside the main menu, where a search from the main menu would
        // not reach them.
        for (engine::GameObject* panel : {menu.Shop->getComponent<ShopOperations>()->DontHaveCoins.get(),
                                          selection.DontHaveCoin.get(), selection.DontHaveApple.get()})
            services.popUps.push_back(panel);
        services.menu = &menu;
        services.manager = manager;
        buildMenuServices(kit, services, menuButtons);
        // Whatever the player opens from the front page disarms a rate prompt still waiting to
        // come up: it would cover the goals, the settings or the timed reward just opened.
        for (const auto& opener : menuButtons)
            if (auto* button = opener->getComponent<engine::Button>())
                button->onClick.addListener(call<&MenuOperaions::SetNoPopUp>(menu));
        // The last use of the list, so it is moved. It also holds the goal's two text labels,
        // which have no Button; the test in the loop above passes over those.
        track.tutorial->MenuButtons = std::move(menuButtons);
    }

    // Builds two upgrade cards from one pattern, the "More coins" offer and the panel for too few
    // coins. ShopOperations is added first, since the cards write their labels, bars and buttons
    // straight into its fields. The title, the cards and Back come before the pop-ups, because
    // later children are drawn on top.
    void buildShop(engine::GameObject& mainMenu, MenuOperaions& menu) {
        engine::GameObject& panel = kit.screen("Shop", mainMenu, {0.1f, 0.2f, 0.3f, 0.97f}, false);
        auto& shop = panel.addComponent<ShopOperations>();
        Balances b = shopBalanceRow(kit, panel, 370, *feedback);
        shop.CoinsText = b.coins;
        shop.CarrotsText = b.carrots;
        kit.label("Title", panel, "Upgrades", {0, 300}, {400, 60}, 32);
        // The last four parameters are references to ShopOperations fields which the lambda fills.
        // Price, details, fill and button must be passed in this order; price and details have the
        // same type, so swapping them would compile.
        auto row = [&](const char* name, const char* title, const char* icon, float y, engine::UiAction upgrade,
                       engine::Ref<engine::Text>& price, engine::Ref<engine::Text>& details, engine::Ref<engine::Image>& fill,
                       engine::Ref<engine::Button>& btn) {
            engine::GameObject& card = kit.panel(name, panel, {0, y}, {440, 150}, kCard);
            kit.icon("Icon", card, icon, {-185, 42}, 44);
            kit.label("Title", card, title, {-23, 45}, {250, 40}, 24).alignment = engine::TextAnchor::MiddleLeft;
            details = &kit.label("Details", card, "", {0, 8}, {420, 28}, 16);
            fill = &kit.bar("Fill", card, {-70, -40}, {260, 22}, {0.95f, 0.8f, 0.2f, 1});
            btn = &kit.button("Upgrade", card, "", {140, -40}, {140, 56}, std::move(upgrade), kGreen);
            // A child of the upgrade button, so `btn` has to be assigned first. The button has no
            // caption: the coin and price are all it shows.
            price = &kit.counter("Price", btn->gameObject(), "coin", "", {0, 0}, {110, 56}, 20);
        };
        row("MagnetCard", "Magnet", "magnet", 150, call<&ShopOperations::UpgradeMegnet>(shop), shop.MagnetText, shop.MagnetDetails,
            shop.Magnet, shop.MagnetBTN);
        row("ScoreCard", "Score booster", "booster", -30, call<&ShopOperations::UpgradeScore>(shop), shop.ScoreText, shop.ScoreDetails,
            shop.Score, shop.ScoreBTN);
        // Made in two stages: the button now, among the shop's ordinary widgets, and its pop-up
        // further down with the others. The FlyingGem returned here ties the two together.
        FlyingGem& moreCoins = moreCoinsButton(panel);
        kit.iconButton("Back", panel, "back", "Back", {0, -330}, {200, 60}, call<&MenuOperaions::OpenMenu>(menu), kGrey);
        // The pop-ups come last, so each dims the whole shop under it.
        engine::GameObject& broke = notEnough<&ShopOperations::CloseDonthaveCoins>(panel, "DontHaveCoins", "Not enough coins", "Get 200 coins",
                                              VideoReward::Coins200, shop);
        shop.DontHaveCoins = &broke;
        shop.Shop = &panel;
        // Comes after the not-enough panel and is given `moreCoins`, whose DontHaveCoins field is
        // still unset until this call.
        buildGetCoins(panel, moreCoins, shop);
        panel.addComponent<ManagePopUps>().menuManager = &menu;
        addClosingAnimator(panel);
        menu.Shop = &panel;
    }

    // Under the upgrades, "More coins" with its coin turning over and over offers 200 coins for a
    // video at any time, not only when an upgrade is out of reach.
    FlyingGem& moreCoinsButton(engine::GameObject& shopPanel) {
        engine::Button& button = kit.iconButton("MoreCoins", shopPanel, "coin", "More coins", {0, -190}, {240, 60}, nullptr, kBlue);
        auto& gem = button.gameObject().addComponent<FlyingGem>();
        // The FlyingGem lives on the button it serves, so the button is made first without an
        // action and the listener is added once the component exists.
        button.onClick.addListener(call<&FlyingGem::GemButtonClick>(gem));
        // Picks up the icon child that iconButton makes, by its name "Icon", so that FlyingGem can
        // change the picture on the button itself.
        gem.GemButton = button.transform().find("Icon")->gameObject().getComponent<engine::Image>();
        // Three views of the coin: face on, half turned and on edge. If the kit has no icon atlas
        // the entries are null, but the list keeps its length of three.
        gem.gems = {kit.icons ? kit.icons->sprite("coin") : nullptr, kit.icons ? kit.icons->sprite("coin_turn") : nullptr,
                    kit.icons ? kit.icons->sprite("coin_edge") : nullptr};
        return gem;
    }

    // What "More coins" opens: the video for 200 coins.
    void buildGetCoins(engine::GameObject& shopPanel, FlyingGem& gem, ShopOperations& shop) {
        engine::GameObject& offer = popUp(kit, "GetCoins", shopPanel, {0, 0}, {380, 240});
        kit.label("Message", offer, "More coins", {0, 70}, {360, 50}, 26);
        engine::Button& video = kit.iconButton("WatchVideo", offer, "video", "Get 200 coins", {0, 0}, {260, 60}, nullptr, kBlue);
        askForVideo(video, VideoReward::Coins200);
        gem.DontHaveCoins = &offer;
        engine::Ref<ShopOperations> owner(shop);
        engine::Ref<FlyingGem> closer(gem);
        // Does the work of notEnough's callback, but with two objects: the shop shows the new
        // balance and the FlyingGem closes the pop-up. Each Ref is tested separately, so the loss
        // of one does not stop the other.
        video.gameObject().addComponent<RefreshAfterVideo>().refresh = [owner, closer] {
            if (owner) owner->UpdateUI();
            if (closer) closer->HideCoins();
        };
        kit.iconButton("Close", offer, "close", "Close", {0, -75}, {170, 56}, call<&FlyingGem::HideCoins>(gem), kGrey);
    }

    // Lays out seven day cards from the content list and gives DailyRewardPanel one entry per day
    // in each of its lists. Below them, the Collect button and the countdown to the next reward
    // share one place, so only one of the two should show.
    void buildDailyReward(engine::GameObject& mainMenu, MenuOperaions& menu) {
        engine::GameObject& panel = kit.screen("DailyReward", mainMenu, {0.25f, 0.15f, 0.1f, 0.97f}, false);
        auto& daily = panel.addComponent<DailyRewardPanel>();
        showBalances(kit, panel, 370, daily, *feedback);
        // The range runs from 0.01 hours, which is 36 seconds, to 8760 hours, a year of 365 days.
        // The lower bound keeps the waiting time above zero.
        daily.TotalTimeInHours = progression["dailyRewardHours"].asFloat(0.01f, 24 * 365);
        kit.label("Title", panel, "Daily reward", {0, 300}, {400, 60}, 32);
        const AssetNode days = progression["dailyRewards"];
        // The layout below and the last day's double width assume exactly kDays entries, so a list
        // of any other length is reported before a card is made.
        if (days.size() != size_t(DailyRewardPanel::kDays)) days.fail("expected seven daily rewards");
        for (size_t d = 0; d < days.size(); ++d) {
            // The seventh day, the week's big prize, takes two places.
            const bool last = d + 1 == days.size();
            // Four days to a row, using whole-number division for the row: day index 5 has column
            // 1 and row 1, so x = -50 and y = 20. The seventh is centred at 100 and 190 wide,
            // reaching from 5 to 195, just the width of the third and fourth columns with the gap
            // between them.
            const float x = last ? 100 : -150 + 100 * float(d % 4), y = 170 - 150 * float(d / 4);
            const float width = last ? 190 : 90;
            engine::GameObject& day = kit.panel("Day" + std::to_string(d + 1), panel, {x, y}, {width, 130},
                                                last ? engine::Color{0.45f, 0.25f, 0.55f, 0.95f} : kCard);
            engine::GameObject& today = kit.panel("Today", day, {0, 40}, {width, 32}, {0.93f, 0.5f, 0.12f, 1}, false);
            // TodayByDay, RewardByDay, TikByDay and BGByDay each grow by one entry per pass and
            // are indexed from 0. The `day` number given to DailyDayLook starts at 1 instead.
            daily.TodayByDay.emplace_back(&today);
            auto& look = day.addComponent<DailyDayLook>();
            look.day = int(d) + 1;
            look.Texts.emplace_back(
                &kit.label("Name", day, last ? "Day 7: big prize" : "Day " + std::to_string(d + 1), {0, 40}, {width, 30}, 16));
            daily.RewardByDay.push_back(days.at(d).asInt(0, kMaxAmount));
            // Needs no range of its own: the line that fills RewardByDay has already read the same
            // value with one.
            look.Texts.emplace_back(
                &kit.counter("Amount", day, "coin", std::to_string(days.at(d).asInt()), {0, 0}, {last ? 110.0f : 80.0f, 30}, 18));
            engine::Image& tick = kit.icon("Tik", day, "tick", {0, -40}, 32);
            tick.gameObject().setActive(false);
            look.Mark = &tick;
            // Taken while the image still shows the tick it was made with. DailyDayLook can then
            // change the one image between this mark and the sparkle without losing either;
            // without an atlas the sparkle is null.
            look.collectedMark = tick.sprite;
            look.openMark = kit.icons ? kit.icons->sprite("sparkle") : nullptr;
            daily.TikByDay.emplace_back(&tick.gameObject());
            daily.BGByDay.emplace_back(day.getComponent<engine::Image>());
        }
        engine::Button& collect = kit.button("CollectReward", panel, "Collect", {0, -180}, {240, 70},
                                             call<&DailyRewardPanel::CollectRewardNow>(daily), kGreen);
        daily.CollectReward = &collect.gameObject();
        engine::GameObject& timer = kit.panel("Timer", panel, {0, -180}, {260, 80}, kGrey, false);
        kit.label("Caption", timer, "Next reward in", {0, 20}, {240, 30}, 16);
        daily.RemainingTime = &kit.label("RemainingTime", timer, "", {0, -12}, {240, 40}, 24);
        daily.Timer = &timer;
        kit.iconButton("Back", panel, "back", "Back", {0, -330}, {200, 60}, call<&MenuOperaions::OpenMenu>(menu), kGrey);
        panel.addComponent<ManagePopUps>().menuManager = &menu;
        addClosingAnimator(panel);
        menu.DailyReward = &panel;
    }

    // A goal's card: an offer shows what it pays, the goal being played also its progress, and the
    // claim box also what the video doubles it to.
    enum class GoalCard { Offer, Running, Claim };
    // Returns a set of references to the labels made on `card`. Only the fields for the given kind
    // are filled: progress fields for Running, doubled amounts for Claim. For other kinds they
    // stay at their defaults, so code using the result has to allow for that. Each reward keeps
    // its column, at -120, 0 or 120, in all the rows.
    UIDataForAchievment achievementCard(engine::GameObject& card, GoalCard kind) {
        UIDataForAchievment ui;
        ui.TitleText = &kit.label("Title", card, "", {0, 45}, {400, 36}, 22);
        ui.DiscriptionText = &kit.label("Details", card, "", {0, 12}, {400, 30}, 16);
        ui.CoinsText = &kit.counter("Coins", card, "coin", "", {-120, -15}, {90, 30}, 18);
        ui.CarrotText = &kit.counter("Carrots", card, "carrot", "", {0, -15}, {90, 30}, 18);
        ui.AppleText = &kit.counter("Apples", card, "apple", "", {120, -15}, {90, 30}, 18);
        ui.CoinsCaption = &kit.label("CoinsCaption", card, "coins", {-120, -37}, {110, 20}, 12);
        ui.CarrotCaption = &kit.label("CarrotsCaption", card, "carrots", {0, -37}, {110, 20}, 12);
        ui.AppleCaption = &kit.label("ApplesCaption", card, "apples", {120, -37}, {110, 20}, 12);
        if (kind == GoalCard::Running) {
            ui.ProgressImage = &kit.bar("Progress", card, {-30, -65}, {300, 14}, kGreen);
            ui.ProgressText = &kit.label("ProgressText", card, "", {170, -65}, {80, 24}, 14);
        }
        if (kind == GoalCard::Claim) {
            ui.DoubleCoinsText = &kit.label("DoubleCoins", card, "", {-120, -65}, {110, 24}, 16);
            ui.DoubleCarrotText = &kit.label("DoubleCarrots", card, "", {0, -65}, {110, 24}, 16);
            ui.DoubleAppleText = &kit.label("DoubleApples", card, "", {120, -65}, {110, 24}, 16);
            kit.label("DoubledCaption", card, "with the video", {0, -87}, {300, 20}, 12);
        }
        return ui;
    }

    // Reads the goal definitions and builds the three boxes of the goals feature: the offer with
    // three cards, the goal being played and the claim. AchievementManager sits on a holder object
    // beside them and not inside one, so it does not depend on which box is open. The goals
    // button, its two labels and the hand hint go on the front page, and all but the hand join
    // `menuButtons`.
    void buildAchievements(engine::GameObject& mainMenu, engine::GameObject& front,
                           std::vector<engine::Ref<engine::GameObject>>& menuButtons) {
        engine::GameObject& holder = kit.object("Achievements", mainMenu);
        auto& achievements = holder.addComponent<AchievementManager>();
        achievements.TimeToRefreshinHours = progression["achievementRefreshHours"].asFloat(0.01f, 24 * 365);
        const AssetNode list = progression["achievements"];
        for (size_t i = 0; i < list.size(); ++i) {
            const AssetNode a = list.at(i);
            Achievment def;
            const int kind = a["kind"].asInt();
            // Checked before the cast below, since casting accepts numbers that match no kind.
            // Adding a kind to the enum means raising this bound and its message as well.
            if (kind < 0 || kind > 6) a["kind"].fail("expected an achievement kind from 0 to 6");
            def.achievmentType = Achievment::AchievmentType(kind);
            def.AchievmentID = a["id"].asInt();
            // At least 1, so a goal cannot count as reached before anything has been done, and
            // progress is never divided by zero.
            def.AchievmentTarget = a["target"].asInt(1, kMaxAmount);
            // The three rewards are optional: a key left out of the content counts as 0, so a goal
            // can pay in just one currency.
            def.CoinsReward = a.intOr("coins", 0, 0, kMaxAmount);
            def.CarrotReward = a.intOr("carrots", 0, 0, kMaxAmount);
            def.AppleReward = a.intOr("apples", 0, 0, kMaxAmount);
            def.TotalTimeInHours = a["hours"].asFloat(0.01f, 24 * 365);
            def.AchievmentTitle = a["title"].asString();
            def.AchievmentDetails = a["details"].asString();
            achievements.allAchievments.push_back(std::move(def));
        }
        engine::GameObject& goals = kit.button("AchievementsButton", front, "Goals", {-160, -39}, {150, 56},
                                               call<&AchievementManager::ShowAchiementBox>(achievements))
                                        .gameObject();
        achievements.ImageToMove = &goalsHighlight(goals);
        menuButtons.emplace_back(&goals);

        // The offer: three goals to pick from, the time until the next draw, and a video for a new draw.
        engine::GameObject& offer = kit.screen("BigAchievmentBox", mainMenu, {0.1f, 0.25f, 0.2f, 0.97f}, false);
        kit.label("Title", offer, "Goals", {0, 330}, {400, 60}, 32);
        kit.label("RefreshCaption", offer, "New goals in", {-66, 285}, {160, 36}, 18).alignment = engine::TextAnchor::MiddleRight;
        achievements.RefreshTime = &kit.label("RefreshTime", offer, "", {84, 285}, {120, 36}, 18);
        achievements.RefreshTime->alignment = engine::TextAnchor::MiddleLeft;
        // The picked goal's card wears a "Picked" mark in place of its button.
        auto picked = std::make_shared<std::vector<engine::Ref<engine::GameObject>>>();
        // All three Pick actions share the `picked` list through a shared pointer. The first
        // action is made while the list is still empty, yet when pressed it sees all three marks,
        // because it holds the list and not a copy of it. Pressing tab 1 shows mark 1 and hides
        // marks 0 and 2.
        for (int t = 0; t < 3; ++t) {
            engine::GameObject& tab = kit.panel("Tab" + std::to_string(t), offer, {0, 170 - 150 * float(t)}, {440, 140}, kCard);
            achievements.AchievmentTabs.push_back(achievementCard(tab, GoalCard::Offer));
            engine::Ref<AchievementManager> target(achievements);
            kit.button("Pick", tab, "Pick", {170, 45}, {90, 40},
                       {{&achievements, "LoadAchiement(" + std::to_string(t) + ")"}, [target, t, picked] {
                            if (!target) return;
                            target->LoadAchiement(t);
                            for (size_t i = 0; i < picked->size(); ++i)
                                if (engine::GameObject* m = (*picked)[i].get()) m->setActive(int(i) == t);
                        }},
                       kGreen);
            // Has the position and size of the Pick button and is made after it, so while it shows
            // it covers the button completely.
            engine::GameObject& mark = kit.panel("Picked", tab, {170, 45}, {90, 40}, {1, 0.78f, 0.2f, 1}, false);
            kit.icon("Icon", mark, "tick", {-28, 0}, 28);
            kit.label("Label", mark, "Picked", {14, 0}, {60, 40}, 14).color = engine::Color{0.17f, 0.11f, 0.23f, 1};
            picked->emplace_back(&mark);
        }
        kit.button("Start", offer, "Start", {0, -240}, {220, 64}, call<&AchievementManager::StartAchiement>(achievements), kGreen);
        RewardVideoAdCaller_ZOR& newDraw =
            askForVideo(kit.iconButton("RefreshVideo", offer, "video", "New goals", {-110, -312}, {200, 56}, nullptr, kBlue),
                        VideoReward::RefreshGoals);
        kit.iconButton("Close", offer, "close", "Close", {110, -312}, {180, 56}, call<&DeactivatingMessage::DeactiveBox>(offer.addComponent<DeactivatingMessage>()), kGrey);
        achievements.BigAchievmentBox = &offer;
        // A new draw gives up the goals on offer: the video is asked for once the player agrees.
        engine::GameObject& confirm = popUp(kit, "NewDraw", offer, {0, 0}, {420, 240});
        auto& asking = confirm.addComponent<RewardedVideoConfirmationPopup_ZOR>();
        kit.label("Text", confirm, "Watch a video for three new goals? The goals on offer will go.", {0, 50}, {380, 80}, 20);
        kit.iconButton("Watch", confirm, "video", "Watch", {-100, -60}, {170, 60},
                       call<&RewardedVideoConfirmationPopup_ZOR::ShowRewardedAd>(asking), kBlue)
            .spendsAnswer = false;
        kit.button("Keep", confirm, "Keep these", {100, -60}, {170, 60}, hide(confirm), kGrey);
        // Shown while the offer first opens, it takes itself away at its start.
        confirm.setActive(true);
        // Sends a press on "New goals" to the confirmation panel instead of straight to a video;
        // the panel's Watch button then asks for the video through ShowRewardedAd.
        newDraw.showPopup = true;
        newDraw.confirmationPopup = &confirm;

        // The goal being played, with its progress and time left.
        engine::GameObject& running = popUp(kit, "AchievmentBox", mainMenu, {0, 35}, {470, 430});
        kit.label("Title", running, "Current goal", {0, 200}, {400, 60}, 30);
        engine::GameObject& single = kit.panel("Card", running, {0, 80}, {440, 200}, kCard);
        achievements.SingleBox = achievementCard(single, GoalCard::Running);
        kit.label("TimeCaption", running, "Time left", {-76, -40}, {140, 40}, 20).alignment = engine::TextAnchor::MiddleRight;
        achievements.TimeInBox = &kit.label("TimeInBox", running, "", {80, -40}, {150, 40}, 22);
        achievements.TimeInBox->alignment = engine::TextAnchor::MiddleLeft;
        kit.iconButton("Close", running, "close", "Close", {0, -140}, {180, 56}, call<&DeactivatingMessage::DeactiveBox>(running.addComponent<DeactivatingMessage>()), kGrey);
        achievements.AchievmentBox = &running;
        // Level with the goals button: what the goal is doing, over its countdown, "Claim" or the idle word.
        achievements.RemainingCaption = &kit.label("RemainingCaption", front, "", {140, -22}, {180, 22}, 13);
        achievements.RemainingTime = &kit.label("RemainingTime", front, "", {140, -46}, {180, 32}, 18);
        // It stands for the goals button: the tutorial hides it with the button.
        menuButtons.emplace_back(&achievements.RemainingCaption->gameObject());
        menuButtons.emplace_back(&achievements.RemainingTime->gameObject());
        // The hand hint points at the goals button.
        achievements.HandObject = &kit.icon("Hand", front, "hand", {-60, -39}, 40).gameObject();
        achievements.HandObject->setActive(false);

        // Plain claim and doubled claim exclude each other, and one answer per showing keeps a
        // goal from being paid both ways by two quick presses.
        engine::GameObject& claim = answersOnce(popUp(kit, "ClaimBox", mainMenu, {0, 55}, {470, 440}));
        kit.label("Title", claim, "Goal reached!", {0, 230}, {400, 60}, 30);
        engine::GameObject& claimCard = kit.panel("Card", claim, {0, 80}, {440, 220}, kCard);
        achievements.ClaimBoxData = achievementCard(claimCard, GoalCard::Claim);
        auto& claiming = claim.addComponent<AchievementBoxClaiminig>();
        // The box ends its offer first; the claim then draws the next goals and re-arms the video.
        engine::Button& claimButton = kit.button("Claim", claim, "Claim", {-110, -120}, {190, 64},
                                                 call<&AchievementBoxClaiminig::Claimed>(claiming), kGreen);
        claimButton.onClick.addListener(call<&AchievementManager::ClaimNow>(achievements));
        engine::Button& doubleButton = kit.iconButton("DoubleReward", claim, "video", "Double", {110, -120}, {190, 64}, nullptr, kBlue);
        askForVideo(doubleButton, VideoReward::DoubleGoalReward);
        // Two components know this button: the manager through VideoAd and the box through
        // DoubleRewardButton. A change to when it is offered has to take both into account.
        achievements.VideoAd = &doubleButton;
        claiming.ClaimButton = &claimButton.gameObject();
        claiming.DoubleRewardButton = &doubleButton;
        achievements.ClaimBox = &claim;
    }

    void buildSettings(engine::GameObject& mainMenu, engine::GameObject& front,
                       std::vector<engine::Ref<engine::GameObject>>& menuButtons) {
        engine::GameObject& panel = popUp(kit, "Settings", mainMenu, {0, 0}, {320, 580});
        auto& settings = panel.addComponent<SettingsPanel>();
        kit.label("Title", panel, "Settings", {0, 250}, {400, 60}, 32);
        // The two sound buttons lie on top of each other and call the same AudioStatus method.
        // SettingsPanel holds both, so the one that matches the current sound setting can be
        // shown.
        engine::Button& on = kit.iconButton("SoundOn", panel, "sound_on", "Sound: on", {0, 165}, {240, 64},
                                            call<&SettingsPanel::AudioStatus>(settings), kGreen);
        engine::Button& off = kit.iconButton("SoundOff", panel, "sound_off", "Sound: off", {0, 165}, {240, 64},
                                             call<&SettingsPanel::AudioStatus>(settings), kGrey);
        settings.on = &on.gameObject();
        settings.off = &off.gameObject();
        // Tries the vibration: a buzz that goes on until stopped, or the panel closes.
        engine::GameObject& vibration = kit.panel("Vibration", panel, {0, 85}, {240, 64}, {0, 0, 0, 0});
        // The panel is only a transparent holder for the vibration component and its two buttons,
        // so it is kept from taking presses itself.
        vibration.getComponent<engine::Image>()->raycastTarget = false;
        auto& buzz = vibration.addComponent<VIbrationLooping>();
        kit.button("Buzz", vibration, "Vibrate", {-62, 0}, {116, 64}, call<&VIbrationLooping::Loopibration>(buzz), kBlue);
        kit.button("Stop", vibration, "Stop", {62, 0}, {116, 64}, call<&VIbrationLooping::stopVib>(buzz), kGrey);
        kit.button("Rate", panel, "Rate the game", {0, 5}, {240, 64}, call<&SettingsPanel::RateGame>(settings));
        kit.button("Policy", panel, "Privacy policy", {0, -75}, {240, 64}, call<&SettingsPanel::Policy>(settings));
        kit.button("Quit", panel, "Quit", {0, -155}, {240, 64}, call<&SettingsPanel::QuitGame>(settings), kGrey);
        kit.iconButton("Close", panel, "close", "Close", {0, -245}, {180, 56}, call<&SettingsPanel::Hide>(settings), kGrey);
        engine::GameObject& opener = kit.iconButton("SettingsButton", front, "settings", "Settings", {160, 165}, {150, 56},
                                                    call<&SettingsPanel::Show>(settings))
                                         .gameObject();
        // Joins the list so that the tutorial can hide it and so that opening the settings calls
        // SetNoPopUp like the other openers.
        menuButtons.emplace_back(&opener);
    }

    SceneKit& kit;
    const AssetNode& game;
    const AssetNode& progression;
    const BuiltRunner& runner;
    const BuiltTrack& track;
    // Set at the start of build(); the object belongs to the scene, not to the builder.
    GameManger* manager = nullptr;
    RewardFeedback* feedback = nullptr;
    // Set at the end of buildSelection and read by buildMenu, which treats it as never null.
    engine::GameObject* selectionPanel = nullptr;
};

}  // namespace

// The builder is a temporary that is gone when this returns. The callbacks left on the buttons
// capture Refs and a shared list, never the builder, so they stay valid afterwards.
void buildScreens(SceneKit& kit, const AssetNode& game, const AssetNode& progression, const BuiltRunner& runner,
                  const BuiltTrack& track) {
    ScreensBuilder(kit, game, progression, runner, track).build();
}
