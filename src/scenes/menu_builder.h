#pragma once
// Every screen of the gameplay scene on one canvas: the run display, pause, continue and
// game-over panels, the main menu with its shop, unicorn selection, daily reward, achievements,
// settings and small panels, and the run manager that switches between them.

#include "scenes/asset_reader.h"
#include "scenes/runner_builder.h"
#include "scenes/scene_kit.h"
#include "scenes/track_builder.h"

void buildScreens(SceneKit& kit, const AssetNode& game, const AssetNode& progression, const BuiltRunner& runner,
                  const BuiltTrack& track);
