#pragma once
// The screen an interstitial is asked for.

enum class Adspref { Menu = 0, Selection = 1, GameEnd = 2, GamePause = 3, JustStatic = 4 };
