#pragma once
// Draws the canvases over the scene in screen space: images (with their fill amounts), raw
// images (videos, downloaded pictures), texts,
// and the pressed and disabled looks of buttons; then the device's toast messages.

#include <vector>

#include "desktop/gl_shader.h"
#include "desktop/text_renderer.h"
#include "desktop/texture_cache.h"
#include "platform/engine/render/color.h"
#include "platform/engine/runtime.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/raw_image.h"
#include "platform/engine/ui/text.h"

namespace desktop {

struct Toast {
    std::string text;
    float secondsLeft;
};

class UiRenderer {
public:
    explicit UiRenderer(TextureCache& textures);
    ~UiRenderer();
    bool ready() const { return ready_; }

    // `pressed` is the button the pointer holds down, if any.
    void draw(engine::Runtime& runtime, int width, int height, const engine::Button* pressed,
              const std::vector<Toast>& toasts);

private:
    struct Vertex {
        float x, y, u, v, r, g, b, a;
    };
    void drawObject(engine::GameObject& go, const engine::Button* pressed);
    // The graphic's screen corners and its tinted colour; false when it has no RectTransform.
    bool placeGraphic(const engine::Graphic& graphic, engine::Color tint, engine::vec2 corners[4],
                      engine::Color& color);
    void drawImage(const engine::Image& image, engine::Color tint);
    void drawRawImage(const engine::RawImage& image, engine::Color tint);
    void drawText(const engine::Text& text, engine::Color tint);
    void drawToasts(const std::vector<Toast>& toasts, int width);
    void emitGlyphs(engine::Color color);
    void quad(engine::vec2 corners[4], engine::vec2 uvMin, engine::vec2 uvMax, engine::Color color);
    void flush(GLuint texture);

    TextureCache& textures_;
    TextRenderer text_;
    GlShader shader_;
    GLuint vao_ = 0, vbo_ = 0;
    std::vector<Vertex> vertices_;
    std::vector<engine::Canvas*> canvases_;
    std::vector<GlyphQuad> glyphs_;
    bool ready_ = false;
};

}  // namespace desktop
