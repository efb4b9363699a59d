/*
 * Plays a video onto a texture by comparing a running clock with the time the next frame is due.
 * Preparing opens the file and shows its first frame; each update then adds the elapsed time,
 * decodes frames that have fallen due and uploads the newest. Disabling only clears the playing
 * flag, so Play with an unchanged path continues from there, while Stop closes the decoder and
 * makes the next Play open the file again.
 */
#include "platform/video/video_player.h"

#include "platform/engine/log.h"
#include "platform/engine/runtime.h"

namespace platform {

namespace {

// A stalled frame catches up by at most this many frames; beyond that playback skips ahead.
constexpr int kMaxCatchUpFrames = 4;

}  // namespace

void VideoPlayer::Start() {
    if (playOnAwake) Play();
}

void VideoPlayer::OnDisable() { playing_ = false; }

bool VideoPlayer::Prepare() {
    prepared_ = false;
    failed_ = false;
    time_ = 0;
    nextFrameAt_ = 0;
    framesShown_ = 0;
    const std::string path = currentPath();
    openedPath_ = path;
    if (path.empty()) {
        engine::log("VideoPlayer: nothing to play on ", gameObject().name());
        failed_ = true;
        return false;
    }
    if (!slot_.decoder.open(path) || !slot_.decoder.nextFrame()) {
        engine::log("VideoPlayer: ", path, " cannot be played");
        slot_.decoder.close();
        failed_ = true;
        return false;
    }
    const int w = slot_.decoder.width(), h = slot_.decoder.height();
    // An existing texture is resized in place, so whoever holds it keeps the same object.
    if (!targetTexture)
        targetTexture = engine::Texture2D::create(w, h, engine::TextureFormat::RGB24, false);
    else if (targetTexture->width() != w || targetTexture->height() != h ||
             targetTexture->format() != engine::TextureFormat::RGB24)
        targetTexture->reinitialize(w, h, engine::TextureFormat::RGB24, false);
    ShowDecodedFrame();
    nextFrameAt_ = slot_.decoder.frameDuration();
    prepared_ = true;
    return true;
}

void VideoPlayer::ShowDecodedFrame() {
    targetTexture->loadTopDownPixels(slot_.decoder.rgb());
    targetTexture->apply();
    ++framesShown_;
}

void VideoPlayer::Play() {
    if (!prepared_ || openedPath_ != currentPath()) {
        if (!Prepare()) return;
    }
    playing_ = true;
}

void VideoPlayer::Stop() {
    playing_ = false;
    prepared_ = false;
    slot_.decoder.close();
    openedPath_.clear();
    time_ = 0;
}

void VideoPlayer::Update() {
    if (!playing_ || !prepared_) return;
    time_ += runtime().time().deltaTime;
    const double frame = slot_.decoder.frameDuration();
    bool decoded = false;
    for (int i = 0; i < kMaxCatchUpFrames && time_ >= nextFrameAt_; ++i) {
        if (!slot_.decoder.nextFrame()) {
            // The end: loop from the first frame or stop on the last one shown.
            if (!isLooping || !slot_.decoder.rewind() || !slot_.decoder.nextFrame()) {
                playing_ = false;
                return;
            }
            // Carries the overshoot into the new round: at 10.01 with the end due at 10.00, the
            // clock restarts at 0.01.
            time_ -= nextFrameAt_;
            nextFrameAt_ = 0;
        }
        nextFrameAt_ += frame;
        decoded = true;
    }
    // Still behind after four frames, so the debt is dropped. With 0.04-second frames and a
    // one-second stall at the start, the due time reaches 0.20 and is then set to 1.04.
    if (time_ >= nextFrameAt_) nextFrameAt_ = time_ + frame;
    if (decoded) ShowDecodedFrame();
}

}  // namespace platform
