/*
 * Searches the game's screens breadth first, where a queue entry is the list of taps that leads to
 * a screen. run() replays an entry on a new game, tries the actions found there, checks each
 * result and queues the longer list if the screen is new. Screens are told apart by signature(),
 * which keys both seen_ and pressed_. The walk ends when the queue is empty, at the replay limit
 * or once enough faults have gathered.
 */
#include "support/menu_walk.h"

#include <deque>
#include <memory>
#include <sstream>

#include "platform/engine/runtime.h"

namespace testing_support {

namespace {
constexpr double kRunEndsWithin = 12;  // a crash, the continue countdown, the game over
constexpr double kSettleStep = 0.1;
constexpr double kSettledAfter = 1;  // unchanged for this long: the screen has settled (the cover home lasts 0.6 s)

std::string join(const std::vector<std::string>& items) {
    std::string out;
    for (const auto& i : items) out += (out.empty() ? "" : ", ") + i;
    return out.empty() ? "none" : out;
}
}  // namespace

std::string describe(const std::vector<std::string>& taps) {
    std::string out = "start";
    for (const auto& t : taps) out += " > " + t;
    return out;
}

void MenuWalk::singleTap(RealGame& game, const std::string& path) { game.press(path); }

MenuWalk::MenuWalk(Options options) : options_(std::move(options)) {}

std::unique_ptr<RealGame> MenuWalk::replay(const Taps& taps) {
    ++replays_;
    auto game = std::make_unique<RealGame>(options_.game);
    game->start();
    openTheGame(*game);
    for (const auto& t : taps) act(*game, t);
    return game;
}

// An action may lead back through the loading screen, so openTheGame() follows it and settles the
// game before anyone looks.
void MenuWalk::act(RealGame& game, const std::string& action) {
    if (action == kWait)
        game.seconds(kRunEndsWithin);
    else
        options_.press(game, action);
    openTheGame(game);
}

void MenuWalk::openTheGame(RealGame& game) {
    // The consent panel is left standing so that its buttons are walked like the others.
    if (game.sceneName() == "Loading" && !game.active(RealGame::kConsentPanel) && !game.runtime().quitRequested())
        game.toMenu();
    settle(game);
}

// A change sets the still time back to 0. Ten steps of 0.1 add up to just under 1 in a double, so
// a quiet screen takes eleven; one that keeps changing is given up after settleSeconds.
void MenuWalk::settle(RealGame& game) {
    std::string last = signature(game);
    double still = 0;
    for (double t = 0; t < options_.settleSeconds && still < kSettledAfter && !game.runtime().quitRequested();
         t += kSettleStep) {
        game.seconds(kSettleStep);
        const std::string now = signature(game);
        still = now == last ? still + kSettleStep : 0;
        last = now;
    }
}

// States with equal lists count as one screen, even if something else, such as a score, differs.
std::string MenuWalk::signature(RealGame& game) {
    return join(game.shownScreens()) + " | " + join(game.strayDialogues()) + " | " + join(game.reachableButtons());
}

std::vector<std::string> MenuWalk::actions(RealGame& game) {
    std::vector<std::string> out = game.reachableButtons();
    // Waiting is offered only while the run is not paused, since a paused run would not reach its
    // end.
    if (game.active("Canvas/MainGamePlay") && !game.active("Canvas/PauseDialogue")) out.emplace_back(kWait);
    return out;
}

bool MenuWalk::check(RealGame& game, const Taps& taps) {
    const std::string where = "after " + describe(taps) + ": ";
    // A game that has quit has no screen left to judge, so quitting counts as no fault.
    if (game.runtime().quitRequested()) return true;
    const size_t before = faults_.size();
    const auto screens = game.shownScreens();
    if (screens.size() != 1) faults_.push_back(where + std::to_string(screens.size()) + " screens shown (" + join(screens) + ")");
    if (const auto stray = game.strayDialogues(); !stray.empty())
        faults_.push_back(where + "dialogue shown without its screen: " + join(stray));
    if (game.active("Canvas/Loading")) faults_.push_back(where + "the loading cover stays");
    if (game.active("Canvas/MainGamePlay") && !game.active("Canvas/MainGameData"))
        faults_.push_back(where + "the run shows no coins, score and multiplier bar");
    if (const auto refused = game.refusalLines(); !refused.empty())
        faults_.push_back(where + "refused: " + refused.front());
    if (actions(game).empty())
        faults_.push_back(where + "a dead end: nothing to press and no run going on (" + join(screens) + ")");
    // Compares with the count at the start, because faults of earlier presses stay in the list.
    return faults_.size() == before;
}

void MenuWalk::run() {
    // One entry, the empty tap list, so the first screen's own actions are tried too.
    std::deque<Taps> queue{{}};
    {
        // The block ends this game before the loop starts another.
        auto first = replay({});
        check(*first, {});
        seen_.insert(signature(*first));
    }
    while (!queue.empty() && faults_.size() < 50) {
        const Taps taps = queue.front();
        queue.pop_front();
        auto game = replay(taps);
        const std::string here = signature(*game);
        for (const std::string& action : actions(*game)) {
            // Another route to the same screen does not repeat its actions.
            if (!pressed_.insert(here + " # " + action).second) continue;
            // A press that changed the screen leaves a game that is no longer here.
            if (signature(*game) != here) {
                // Leaves only the loop over actions; the same test after it records the stop as a
                // fault.
                if (replays_ >= options_.replaysAtMost) break;
                // Reset first, as a plain assignment would build the new game while the old one is
                // still alive.
                game.reset();
                game = replay(taps);
            }
            // A replay may settle on a different set of buttons, so the action is looked up again
            // before it is pressed.
            const auto now = actions(*game);
            if (std::find(now.begin(), now.end(), action) == now.end()) continue;
            Taps next = taps;
            next.push_back(action);
            act(*game, action);
            // Beyond a fault the walk would only meet it again.
            if (!check(*game, next)) continue;
            // The remaining actions of this screen still need a running game.
            if (game->runtime().quitRequested()) {
                game.reset();
                game = replay(taps);
                continue;
            }
            // Shorter lists leave the queue first: "start > A" is explored before "start > A > B".
            if (seen_.insert(signature(*game)).second) queue.push_back(next);
        }
        if (replays_ >= options_.replaysAtMost) {
            faults_.push_back("the walk stopped after " + std::to_string(replays_) + " replays with " +
                              std::to_string(queue.size()) + " screens left to try");
            return;
        }
    }
}

std::string MenuWalk::report() const {
    std::ostringstream out;
    out << pressesMade() << " presses over " << seen_.size() << " screens, " << replays_ << " replays\n";
    for (const auto& f : faults_) out << "  " << f << "\n";
    return out.str();
}

}  // namespace testing_support
