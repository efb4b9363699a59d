#pragma once
// Draws the canvases over the scene in screen space: images (with their fill amounts), raw
// images (videos, downloaded pictures), texts, particles on a screen (fireworks),
// and the pressed and disabled looks of buttons.
// Quads are queued in drawing order and drawn in one call per run of quads sharing a texture;
// plain images sample a white block of the glyph atlas, so they share a run with the text.
// The whole frame's quads are queued before the first is drawn: a glyph new to the atlas is
// written while no draw of this frame reads the atlas, so the driver need not finish the frame's
// drawing first to let it be written.

#include <functional>
#include <vector>

#include "desktop/frame_report.h"
#include "desktop/gl_shader.h"
#include "desktop/text_renderer.h"
#include "desktop/texture_cache.h"
#include "platform/engine/particles/particle_system.h"
#include "platform/engine/render/color.h"
#include "platform/engine/runtime.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/model_view.h"
#include "platform/engine/ui/raw_image.h"
#include "platform/engine/ui/text.h"

namespace desktop {

// The buttons drawn in a state of their own: held down, under the mouse, focused by the keys.
struct ButtonLooks {
    const engine::Button* pressed = nullptr;
    const engine::Button* hovered = nullptr;
    const engine::Button* focused = nullptr;
};

class UiRenderer {
public:
    explicit UiRenderer(TextureCache& textures);
    ~UiRenderer();
    bool ready() const { return ready_; }

    void draw(engine::Runtime& runtime, int width, int height, const ButtonLooks& looks);
    const DrawCounts& lastCounts() const { return counts_; }
    long long glyphsAdded() const { return text_.glyphsAdded(); }

    // Draws a model view in its screen rectangle (drawable pixels from the bottom left) faded by
    // `alpha`, where it stands among the UI: what came before is under it, what comes after over.
    std::function<void(const engine::ModelView&, const engine::Rect&, float alpha)> drawModelView;

private:
    struct Vertex {
        float x, y, u, v, r, g, b, a;
    };
    void drawObject(engine::GameObject& go, const ButtonLooks& looks);
    // A frame around the focused button, drawn over it.
    void drawFocusFrame(const engine::Button& button);
    // The graphic's screen corners and its tinted colour; false when it has no RectTransform or
    // is wholly transparent.
    bool placeGraphic(const engine::Graphic& graphic, engine::Color tint, engine::vec2 corners[4],
                      engine::Color& color);
    void drawImage(const engine::Image& image, engine::Color tint);
    void drawRawImage(const engine::RawImage& image, engine::Color tint);
    void drawText(const engine::Text& text, engine::Color tint);
    void drawModel(const engine::ModelView& view);
    // A particle system on a screen (fireworks): each particle, in screen pixels, as a spark: a
    // four-pointed star, its long arm along its flight, with a trail fading out behind it.
    void drawParticles(const engine::ParticleSystem& system, engine::Color tint);
    // A plain four-cornered shape (convex, corners in turn) with a colour at each corner.
    void shape(const engine::vec2 (&corners)[4], const engine::Color (&colors)[4]);
    // The drawing state every quad needs: the program, its projection, blending, the vertex array.
    void beginQuads();
    void emitGlyphs(engine::Color color);
    void quad(engine::vec2 corners[4], engine::vec2 uvMin, engine::vec2 uvMax, engine::Color color);
    // Quads queued from here on sample `texture`; a change of texture starts a new run.
    void useTexture(GLuint texture);
    // The texture and texture coordinate of an untextured quad.
    GLuint plainTexture() const;
    engine::vec2 plainUv() const;
    // Ends the run of quads being queued.
    void endRun();
    // Draws what was queued, run by run, and empties the queue.
    void submit();

    // What is drawn in turn: a run of quads sharing a texture, or a model view.
    struct Run {
        GLuint texture;
        uint32_t first, count;  // vertices
        const engine::ModelView* view;
        engine::Rect area;
        float alpha;
    };

    TextureCache& textures_;
    TextRenderer text_;
    GlShader shader_;
    GLint projectionAt_ = -1, textureAt_ = -1;  // the uniforms' locations
    GLuint vao_ = 0, vbo_ = 0;
    GLsizeiptr bufferBytes_ = 0;  // the vertex buffer's storage
    GLuint texture_ = 0;          // of the run being queued
    uint32_t runStart_ = 0;       // its first vertex
    long long glyphsAtFirstDraw_ = -1;  // glyphs added to the atlas by this frame's first draw
    std::vector<Vertex> vertices_;
    std::vector<Run> runs_;
    std::vector<engine::Canvas*> canvases_;
    std::vector<GlyphQuad> glyphs_;
    bool ready_ = false;
    int width_ = 0, height_ = 0;  // of the drawable being drawn
    DrawCounts counts_;
};

}  // namespace desktop
