#pragma once
// What the screen builders share: the palette, the pop-up shape and button actions bound to a
// component while it exists.

#include <functional>
#include <string>

#include <memory>

#include "platform/engine/animation/animation_clip.h"
#include "platform/engine/animation/animator.h"
#include "platform/engine/animation/animator_controller.h"
#include "platform/engine/object.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/ui_event.h"
#include "scenes/scene_kit.h"
#include "services/reward_video_ad_caller_zor.h"

namespace screen_parts {

inline const engine::Color kShade{0.05f, 0.05f, 0.12f, 0.75f};
inline const engine::Color kCard{0.25f, 0.2f, 0.45f, 0.95f};
inline const engine::Color kGreen{0.2f, 0.75f, 0.35f, 1};
inline const engine::Color kBlue{0.25f, 0.55f, 0.95f, 1};
inline const engine::Color kGrey{0.45f, 0.45f, 0.5f, 1};
// A pop-up dims the screen behind it and sits on a card of its own colour.
inline const engine::Color kDim{0.02f, 0.02f, 0.06f, 0.72f};
inline const engine::Color kPopUp{0.16f, 0.12f, 0.3f, 1};

// A pop-up filling its parent: the dimming overlay, then its card ("Backdrop"), under whatever is
// added to it next.
inline engine::GameObject& popUp(SceneKit& kit, const std::string& name, engine::GameObject& parent,
                                 engine::vec2 cardCenter, engine::vec2 cardSize) {
    engine::GameObject& o = kit.screen(name, parent, kDim, false);
    kit.panel("Backdrop", o, cardCenter, cardSize, kPopUp);
    return o;
}

// A button action that calls `Fn` on a component while it exists, named after it for the scene
// dump: call<&MenuOperaions::OpenMenu>(menu).
template <auto Fn, class T>
engine::UiAction call(T& component) {
    engine::Ref<T> target(component);
    return {{engine::Ref<engine::Component>(&component), std::string(engine::memberName<Fn>())}, [target] {
                if (T* t = target.get()) (t->*Fn)();
            }};
}

// What a rewarded video on a button pays, in the mediation's reward kinds.
enum class VideoReward { Coins200 = 0, RefreshGoals = 1, DoubleGoalReward = 2, SaveMe = 3, DoubleCoins = 4,
                         Apples20 = 5, ProgressBar = 6, ClaimUnicorn = 7, TimedRewardBonus = 8 };

// Makes `button` ask for a rewarded video that pays `reward` when watched to the end.
// A video may not come (no network, a skip): asking for one leaves the panel answering.
inline RewardVideoAdCaller_ZOR& askForVideo(engine::Button& button, VideoReward reward) {
    button.spendsAnswer = false;
    auto& caller = button.gameObject().addComponent<RewardVideoAdCaller_ZOR>();
    caller.RewardInteger = int(reward);
    button.onClick.addListener(call<&RewardVideoAdCaller_ZOR::CallRewardedVideo>(caller));
    return caller;
}

// A button action that hides `panel`.
inline engine::UiAction hide(engine::GameObject& panel) {
    engine::Ref<engine::GameObject> target(panel);
    return {"hides " + panel.name(), [target] {
                if (target) target->setActive(false);
            }};
}

inline engine::ClipHandle emptyClip(const std::string& name, float length) {
    return std::make_shared<engine::AnimationClip>(name, length);
}

// Opening and closing states; the close trigger "TriClose" hides the panel when its clip ends.
inline void addClosingAnimator(engine::GameObject& panel) {
    auto controller = std::make_shared<engine::AnimatorController>(panel.name());
    controller->addParameter("TriClose", engine::AnimatorParameterType::Trigger);
    controller->addParameter("TriOpen", engine::AnimatorParameterType::Trigger);
    controller->addState({"Open", emptyClip("open", 0.3f), 1, false, engine::StateEndAction::None});
    controller->addState({"Close", emptyClip("close", 0.2f), 1, false, engine::StateEndAction::DeactivateObject});
    controller->addTransition({"Open", "Close", {{"TriClose", engine::ConditionMode::If, 0}}});
    controller->addTransition({"Close", "Open", {{"TriOpen", engine::ConditionMode::If, 0}}});
    panel.addComponent<engine::Animator>().setController(controller);
}

}  // namespace screen_parts
