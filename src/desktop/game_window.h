#pragma once
// The game's window with everything it needs to show a runtime: the renderers, the input mapper,
// the window's device (quitting, screen captures) and the sound output. A frame is three
// steps, so a caller can put its own work between them: beginFrame (the window's events and
// input), step (the runtime's frame, drawn in its render moment) and present (the swap).
//
// It shows one runtime at a time; attach another (after a restart) and it shows that one.

#include <SDL.h>

#include <functional>
#include <memory>
#include <string>

#include "desktop/desktop_device.h"
#include "desktop/input_mapper.h"
#include "desktop/model_view_pass.h"
#include "desktop/scene_renderer.h"
#include "desktop/texture_cache.h"
#include "desktop/ui_renderer.h"
#include "desktop/window.h"
#include "platform/engine/runtime.h"

namespace desktop {

class GameWindow {
public:
    GameWindow() = default;
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // False (with the reason logged) when no window with OpenGL 3.3 can be opened.
    bool open(const WindowOptions& options);
    // The runtime shown, heard and fed from here on; the one before goes back to recording its sound.
    void attach(engine::Runtime& runtime);
    void detach();

    // Handles the pending events and gets the input ready for the next step; false once the
    // window has been closed. With `passInput` off only closing the window counts (a replay
    // drives the game). `onEvent` sees each event first and may take it (returns true).
    bool beginFrame(bool passInput = true, const std::function<bool(const SDL_Event&)>& onEvent = nullptr);
    // Handles the pending events only (beginFrame's first half).
    bool pumpEvents(bool passInput = true, const std::function<bool(const SDL_Event&)>& onEvent = nullptr);
    // One frame of the runtime, `dt` seconds long.
    void step(float dt);
    void present();

    // Draws what the runtime shows now (no frame passes) and writes it as a PNG; the window shows
    // the same picture.
    bool screenshot(const std::string& path);
    // A key pressed and released, or a left click at a drawable pixel (from the top left), put on
    // the window's event queue and handled at once, as the player's own would be.
    void pressKey(SDL_Keycode key, bool shift);
    void click(engine::vec2 pixel);

    // The button the keys focus, drawn with a frame (none before a key moves the focus).
    const engine::Button* focusedButton() { return input_ ? input_->focusedButton() : nullptr; }
    Window& window() { return window_; }
    const SceneRenderer* sceneRenderer() const { return scene_.get(); }
    const UiRenderer* uiRenderer() const { return ui_.get(); }
    // Where the last frame's work went (its game part is what step took besides the drawing).
    const FramePhases& lastPhases() const { return phases_; }
    // Waits for the driver to finish each pass before the next part begins, so a pass's time holds
    // all of its drawing (for measuring; a frame takes longer so).
    bool finishEachPass = false;
    bool closed() const { return closed_; }
    bool quitRequested() const { return device_ && device_->quitRequested(); }
    // F9: keeps the session so far and returns what to tell the player.
    std::function<std::string()> saveReplay;

private:
    void draw();
    // Meshes, textures and glyphs sent to the driver so far.
    long long uploads() const;
    bool handle(const SDL_Event& e, bool passInput, const std::function<bool(const SDL_Event&)>& onEvent);

    Window window_;
    bool keepAwake_ = false;
    std::unique_ptr<TextureCache> textures_;
    std::unique_ptr<SceneRenderer> scene_;
    std::unique_ptr<UiRenderer> ui_;
    std::unique_ptr<ModelViewPass> modelViews_;
    engine::Runtime* runtime_ = nullptr;
    std::unique_ptr<InputMapper> input_;
    std::unique_ptr<DesktopDevice> device_;
    platform::Device* previousDevice_ = nullptr;
    FramePhases phases_;
    long long uploadsBefore_ = 0;
    bool screenAwake_ = false;
    bool shown_ = false;
    bool playerAway_ = false;  // the window has lost the focus and not had it back
    bool closed_ = false;
};

}  // namespace desktop
