/*
 * Sorts the current frame by active scene first, so flags left from a run cannot make another
 * scene count as anything but Loading.
 */
#include "frame_kind.h"

#include "platform/engine/runtime.h"
#include "platform/engine/scene_manager.h"
#include "run/game_constant_values.h"

desktop::FrameKind frameKindOf(engine::Runtime& runtime) {
    const std::string& scene = runtime.scenes().activeSceneName();
    if (scene != "Gameplay") return desktop::FrameKind::Loading;
    if (GameConstantValues::IsGameStarted && !GameConstantValues::IsPlayerDead) return desktop::FrameKind::Run;
    return desktop::FrameKind::Menu;
}
