#pragma once
// What the game is showing this frame, for the window's frame report: the loading screen, the
// run while it is played, or a menu (pauses, panels and the game over included).

#include "desktop/frame_report.h"

namespace engine {
class Runtime;
}

desktop::FrameKind frameKindOf(engine::Runtime& runtime);
