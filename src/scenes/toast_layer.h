#pragma once
// The canvas of the device's toasts, drawn over everything else a scene shows, ads included.

#include "scenes/scene_kit.h"

void buildToastLayer(SceneKit& kit);
