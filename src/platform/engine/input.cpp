/*
 * Collects finger events as they arrive and turns them, once per beginFrame, into the touches and
 * the single pointer that the game reads for that frame. The event methods only update fingers_,
 * so several moves between two frames merge into one. A finger stays listed until its end or
 * cancellation has been reported, then the next beginFrame drops it.
 */
#include "platform/engine/input.h"

#include <algorithm>

#include "platform/engine/log.h"

namespace engine {

Input::Input() {
    fingers_.reserve(10);
    touches_.reserve(10);
}

Input::Finger* Input::finger(int id) {
    // The newest finger with this id: a quick second tap may start before the first one's end
    // has been reported.
    for (auto f = fingers_.rbegin(); f != fingers_.rend(); ++f)
        if (f->id == id) return &*f;
    return nullptr;
}

// An index out of range is logged and answered with a shared touch of finger -1 in phase Ended.
const Touch& Input::touch(int index) const {
    if (index >= 0 && index < touchCount()) return touches_[size_t(index)];
    static const Touch none{-1, vec2(0), vec2(0), TouchPhase::Ended};
    log("Index ", index, " out of bounds for ", touchCount(), " touches");
    return none;
}

void Input::fingerDown(int id, vec2 position) {
    note(InputEvent::at(InputEvent::Kind::FingerDown, id, position));
    if (Finger* f = finger(id); f && !f->released && !f->cancelled) return;  // already down
    // A released or cancelled finger with the same id keeps its own entry, so its end is still
    // reported.
    fingers_.push_back({id, position, position, true, true, false, false});
}

void Input::fingerMove(int id, vec2 position) {
    note(InputEvent::at(InputEvent::Kind::FingerMove, id, position));
    if (Finger* f = finger(id)) f->position = position;
}

void Input::fingerUp(int id, vec2 position) {
    note(InputEvent::at(InputEvent::Kind::FingerUp, id, position));
    if (Finger* f = finger(id)) {
        f->position = position;
        f->released = true;
    }
}

void Input::fingerCancel(int id) {
    note(InputEvent::at(InputEvent::Kind::FingerCancel, id));
    if (Finger* f = finger(id)) f->cancelled = true;
}

void Input::beginFrame() {
    // Fingers reported as ended or cancelled last frame are gone now.
    std::erase_if(fingers_, [](const Finger& f) { return !f.down; });
    touches_.clear();
    const bool wasDown = pointerDown_;
    for (auto& f : fingers_) {
        Touch t;
        t.fingerId = f.id;
        t.position = f.position;
        // Measured from the last reported position: reported at (10, 10), then moved to (14, 10)
        // and (20, 10), gives (10, 0).
        t.deltaPosition = f.began ? vec2(0) : f.position - f.reported;
        if (f.cancelled)
            t.phase = TouchPhase::Canceled;
        else if (f.began)
            t.phase = TouchPhase::Began;
        else if (f.released)
            t.phase = TouchPhase::Ended;
        else
            t.phase = t.deltaPosition == vec2(0) ? TouchPhase::Stationary : TouchPhase::Moved;
        // A press and release within one frame shows as Began now and Ended next frame.
        if (f.cancelled || (!f.began && f.released)) f.down = false;
        // Cleared only after the tests above: a tap within one frame is Began now, Ended in the
        // next frame and gone in the third.
        f.began = false;
        f.reported = f.position;
        touches_.push_back(t);
    }
    // With no touches the pointer is up but keeps its last position.
    pointerDown_ = false;
    for (const auto& t : touches_) {
        // The pointer follows the first touch's finger; if two touches share that id, the later
        // one wins.
        if (t.fingerId != touches_.front().fingerId) continue;
        pointer_ = t.position;
        pointerDown_ = t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
    }
    pointerPressed_ = !wasDown && pointerDown_;
    pointerReleased_ = wasDown && !pointerDown_;
    backPressed_ = backQueued_;
    backQueued_ = false;
}

}  // namespace engine
