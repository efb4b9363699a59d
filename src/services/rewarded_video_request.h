#pragma once
// The request both rewarded-video buttons make once the network is there: the caller becomes the
// object that hears the outcome, then its confirmation popup opens (when it shows one) or the
// mediation is asked for a video at once.

#include <string_view>

#include "platform/engine/game_object.h"
#include "platform/engine/object.h"

void AskForRewardedVideo(engine::GameObject& caller, bool showPopup, const engine::Ref<engine::GameObject>& popup,
                         std::string_view who);
