#pragma once
// The magnet's field round the runner while the magnet pulls: a soft red halo, two dashed rings in
// the magnet's red and silver turning opposite ways about it, and sparks flying off it. It is the
// object the magnet switches on and off, built switched off.

class SceneKit;

namespace engine {
class GameObject;
}

// "MagnetGlow" under `runner`, inactive.
engine::GameObject& buildMagnetField(SceneKit& kit, engine::GameObject& runner);
