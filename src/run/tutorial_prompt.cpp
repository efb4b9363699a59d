/*
 * Keeps the tutorial panel in line with the stored tutorial step. Update reads the settings and
 * calls Show only when the step differs from shownStep; Show finds the move through
 * SwipeOperations::TutorialAllows, so the prompt and the accepted swipe follow one rule.
 */
#include "run/tutorial_prompt.h"

#include <string>

#include "platform/engine/log.h"
#include "platform/engine/runtime.h"
#include "platform/settings/settings.h"
#include "run/swipe_operations.h"

namespace {
using Direction = SwipeOperations::Direction;

struct Move {
    Direction direction;
    const char* swipe;  // all a touch-only device shows
    const char* orKey;  // after it, where there are keys
    const char* hand;
};
constexpr Move kMoves[] = {
    {Direction::Up, "Jump: swipe up", " (or press Up / Space)", "\u2191"},
    {Direction::Down, "Slide: swipe down", " (or press Down)", "\u2193"},
    {Direction::Left, "Change lane: swipe left", " (or press Left)", "\u2190"},
    {Direction::Right, "Change lane: swipe right", " (or press Right)", "\u2192"},
};

// The move the tutorial takes at this step, or null once every move has been taught.
const Move* taught(int step) {
    // No step allows two directions, so the order of the table does not affect the result; step 8
    // matches no row and gives null.
    for (const Move& m : kMoves)
        if (SwipeOperations::TutorialAllows(step, m.direction)) return &m;
    return nullptr;
}
}  // namespace

void TutorialPrompt::OnEnable() {
    // Differs from the -1 of a finished tutorial, so the Update below also reaches Show when the
    // panel only needs hiding.
    shownStep = -2;
    Update();
}

void TutorialPrompt::Update() {
    platform::Settings& settings = platform::Settings::current();
    const int step = settings.getInt("Tutorial") == 0 ? settings.getInt("TutorialStep") : -1;
    if (step != shownStep) Show(step);
}

void TutorialPrompt::Show(int step) {
    // Stored before the references are checked, so a missing one is logged once per step change
    // and not on each Update.
    shownStep = step;
    const Move* move = step >= 0 ? taught(step) : nullptr;
    if (!Panel || !Message || !Hand) {
        engine::log("Tutorial prompt has nothing to show its move on");
        return;
    }
    Panel->setActive(move != nullptr);
    if (!move) return;
    Message->text = std::string(move->swipe) + (runtime().app().hasKeyboard ? move->orKey : "");
    Hand->text = move->hand;
}
