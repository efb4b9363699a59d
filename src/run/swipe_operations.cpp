/*
 * Follows one finger per Update and turns its drag into at most one move call on Hero. A Began
 * phase stores startPos and arms firstSwipe; Moved phases measure the travel from that point, and
 * the first travel past a threshold is classified, checked against the tutorial and passed to
 * Send. Recognition disarms firstSwipe, so the rest of that touch does nothing until a new Began.
 */
#include "run/swipe_operations.h"

#include <cmath>

#include "platform/engine/input.h"
#include "platform/engine/log.h"
#include "platform/engine/runtime.h"
#include "platform/settings/settings.h"
#include "run/game_constant_values.h"

namespace {
// InputButtonStay returns before asking for the word of None, so a stored word is never empty and
// oldSwipe.empty() can stand for "nothing recognised since the last clear".
const char* wordOf(SwipeOperations::Direction d) {
    switch (d) {
    case SwipeOperations::Direction::Right: return "right";
    case SwipeOperations::Direction::Left: return "left";
    case SwipeOperations::Direction::Up: return "up";
    case SwipeOperations::Direction::Down: return "down";
    case SwipeOperations::Direction::None: break;
    }
    return "";
}
}  // namespace

void SwipeOperations::Update() {
    const engine::Input& input = runtime().input();
    if (input.touchCount() != 1) return;
    if (!Hero) {
        engine::log("SwipeOperations: no runner to steer");
        return;
    }
    if (Hero->IsPlayerDead) return;
    // A run that is paused, rewinding or not going yet takes no moves; a touch made then is spent.
    if (!GameConstantValues::IsGameStarted) {
        firstSwipe = false;
        return;
    }
    switch (input.touch(0).phase) {
    case engine::TouchPhase::Began: InputButtonDown(); break;
    case engine::TouchPhase::Moved: InputButtonStay(); break;
    case engine::TouchPhase::Ended:
        firstSwipe = false;
        oldSwipe.clear();
        break;
    case engine::TouchPhase::Stationary:
    case engine::TouchPhase::Canceled: break;
    }
}

void SwipeOperations::InputButtonDown() {
    startPos = runtime().input().mousePosition();
    firstSwipe = true;
}

void SwipeOperations::InputButtonUp() {
    firstSwipe = false;
    oldSwipe.clear();
}

SwipeOperations::Direction SwipeOperations::ClassifySwipe(engine::vec2 delta, float screenWidth,
                                                          float screenHeight) const {
    const engine::vec2 reference = GameConstantValues::UnicornScenes;
    const float dx = std::abs(delta.x), dy = std::abs(delta.y);
    if (dx > dy) {
        // The threshold grows with the screen: at twice the reference width the default 50 becomes
        // 100, and a travel of exactly 100 is still None.
        if (dx <= minSwipeDistX * screenWidth / reference.x) return Direction::None;
        return delta.x > 0 ? Direction::Right : Direction::Left;
    }
    if (dy <= minSwipeDistY * screenHeight / reference.y) return Direction::None;
    // Positive y means up, so the travel has to be measured in coordinates whose y grows upward.
    return delta.y > 0 ? Direction::Up : Direction::Down;
}

// Steps 0 to 7 let one direction through each, and a step outside that range lets none through.
// TutorialPrompt searches this same rule for the move to announce, so a change here changes the
// prompt too.
bool SwipeOperations::TutorialAllows(int tutorialStep, Direction direction) {
    switch (tutorialStep) {
    case 0:
    case 1: return direction == Direction::Up;
    case 2:
    case 3: return direction == Direction::Down;
    case 4:
    case 7: return direction == Direction::Left;
    case 5:
    case 6: return direction == Direction::Right;
    default: return false;
    }
}

void SwipeOperations::InputButtonStay() {
    if (!firstSwipe) return;
    const engine::vec2 p = runtime().input().mousePosition();
    const engine::ScreenInfo& screen = runtime().screen();
    const Direction direction = ClassifySwipe(p - startPos, float(screen.width), float(screen.height));
    if (direction == Direction::None) return;
    // Has to be read before the next line fills oldSwipe, or it would always be false.
    const bool checkMoreMove = oldSwipe.empty();
    oldSwipe = wordOf(direction);
    const platform::Settings& settings = platform::Settings::current();
    // A non-zero "Tutorial" skips the step check. While it is 0, a left swipe at step 2 is
    // dropped, because that step takes only Down.
    if (settings.getInt("Tutorial") != 0 || TutorialAllows(settings.getInt("TutorialStep"), direction))
        Send(direction, checkMoreMove);
    // Disarms after a refused swipe too, so correcting a wrong tutorial move takes a new touch.
    firstSwipe = false;
}

void SwipeOperations::Send(Direction direction, bool checkMoreMove) {
    // InputButtonStay is public and can be called without passing Update's Hero check, so the
    // reference is tested again here.
    MainCharacterController* hero = Hero.get();
    if (!hero) {
        engine::log("SwipeOperations: no runner to steer");
        return;
    }
    switch (direction) {
    case Direction::Right: hero->MoveRight(checkMoreMove); break;
    case Direction::Left: hero->MoveLeft(checkMoreMove); break;
    case Direction::Up: hero->MoveUp(checkMoreMove); break;
    case Direction::Down: hero->MoveDown(checkMoreMove); break;
    case Direction::None: break;
    }
}
