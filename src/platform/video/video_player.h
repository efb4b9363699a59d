#pragma once
// Plays a local video file into a texture: Play() opens the file (a clip shipped with the game or
// a file given by path), decodes its first frame and reads as prepared; every frame after that it
// moves on by the frame time and writes the frame that is due into targetTexture (RGB, made at
// the video's size). The window draws the texture; headless the frames are decoded all the same.
// A file that cannot be played is logged and the player reads as failed, never as prepared.

#include <memory>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/render/texture_2d.h"
#include "platform/video/video_decoder.h"

namespace platform {

class VideoPlayer : public engine::Cloneable<VideoPlayer> {
public:
    enum class VideoSource { VideoClip, Url };

    VideoSource source = VideoSource::VideoClip;
    std::string clip;  // path of the clip played with VideoSource::VideoClip
    std::string url;   // path of the local file played with VideoSource::Url
    bool isLooping = true;
    bool playOnAwake = false;
    // Where the frames go; made (or resized) to the video's size when the player prepares.
    engine::TextureHandle targetTexture;

    void Start() override;
    void Update() override;
    void OnDisable() override;

    void Play();
    // Stops and goes back to the start; the next Play() prepares the source again.
    void Stop();
    void Pause() { playing_ = false; }

    bool isPrepared() const { return prepared_; }
    bool isPlaying() const { return playing_; }
    bool failed() const { return failed_; }
    // Seconds played since the start of the video (wraps when looping).
    double time() const { return time_; }
    int width() const { return slot_.decoder.width(); }
    int height() const { return slot_.decoder.height(); }
    // Frames written into the texture since the player prepared.
    int framesShown() const { return framesShown_; }
    const std::string& currentPath() const { return source == VideoSource::Url ? url : clip; }

private:
    // The open file belongs to this player only: a copy made from a template starts unprepared.
    struct DecoderSlot {
        VideoDecoder decoder;
        DecoderSlot() = default;
        DecoderSlot(const DecoderSlot&) {}
        DecoderSlot& operator=(const DecoderSlot&) { return *this; }
    };

    bool Prepare();
    void ShowDecodedFrame();

    DecoderSlot slot_;
    std::string openedPath_;
    double time_ = 0;
    double nextFrameAt_ = 0;
    int framesShown_ = 0;
    bool prepared_ = false;
    bool playing_ = false;
    bool failed_ = false;
};

}  // namespace platform
