/*
 * Draws the screen-space canvases as one ordered stream of triangles. Canvases are sorted, each
 * object tree is walked parent first, and graphics append vertices in screen pixels, with y up.
 * Consecutive vertices with the same texture form a run; model views are queued as runs of their
 * own, which keeps them in painting order. The vertices are uploaded and the runs replayed
 * normally once, at the end of a frame, but earlier if the glyph atlas must be emptied. Plain
 * shapes sample the atlas's white block, which lets them share a run with text.
 */
#include "desktop/ui_renderer.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/rect_transform.h"

namespace desktop {
namespace {
using engine::Color;
using engine::vec2;

const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uProjection * vec4(aPos, 0.0, 1.0);
}
)";

// The vertex colour multiplies the texel, so white texels give flat colour and glyph texels, white
// with coverage in alpha, give tinted text.
const char* kFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = vColor * texture(uTexture, vUv); }
)";

constexpr float kPi = 3.14159265358979f;
constexpr int kSmallestTextPixels = 11;
const Color kPressedTint{0.78f, 0.78f, 0.78f, 1};
const Color kDisabledTint{0.62f, 0.62f, 0.62f, 0.75f};
// Above 1 so that it brightens: 0.5 becomes 0.59, while a channel at 0 stays 0.
const Color kHoveredTint{1.18f, 1.18f, 1.18f, 1};
const Color kFocusFrame{1, 0.95f, 0.45f, 1};

vec2 lerp2(vec2 a, vec2 b, float t) { return a + (b - a) * t; }
}  // namespace

UiRenderer::UiRenderer(TextureCache& textures) : textures_(textures) {
    ready_ = shader_.build("ui", kVertex, kFragment);
    projectionAt_ = shader_.uniform("uProjection");
    textureAt_ = shader_.uniform("uTexture");
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    bufferBytes_ = GLsizeiptr(sizeof(Vertex) * 4096);
    glBufferData(GL_ARRAY_BUFFER, bufferBytes_, nullptr, GL_STREAM_DRAW);
    glEnableVertexAttribArray(0);
    // Eight floats per vertex: position at 0, texture coordinate at 2, colour at 4, matching the
    // shader's locations. The vertex array records vbo_ here, so the buffer must be bound before
    // these calls.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(2 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(4 * sizeof(float)));
    glBindVertexArray(0);
    vertices_.reserve(4096);
    runs_.reserve(256);
    glyphs_.reserve(256);
    canvases_.reserve(16);
    // The atlas is about to be emptied: what was queued with its glyphs is drawn first.
    text_.setBeforeClear([this] {
        submit();
        beginQuads();
    });
}

UiRenderer::~UiRenderer() {
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
}

// Closes the run in progress under the current texture_, so it must be called before texture_
// changes. An empty range adds nothing, which lets callers use it freely.
void UiRenderer::endRun() {
    const auto end = uint32_t(vertices_.size());
    if (end > runStart_) runs_.push_back({texture_, runStart_, end - runStart_, nullptr, {}, 0});
    runStart_ = end;
}

// Draws what is queued and resets the queue. texture_ is left alone, so quads added after a flush
// halfway through a frame can continue with the same texture.
void UiRenderer::submit() {
    endRun();
    if (!vertices_.empty()) {
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        const auto bytes = GLsizeiptr(vertices_.size() * sizeof(Vertex));
        if (bytes > bufferBytes_) bufferBytes_ = std::max(bytes, bufferBytes_ * 2);
        // A fresh store each time, so the driver need not wait for the draws that read the last one.
        glBufferData(GL_ARRAY_BUFFER, bufferBytes_, nullptr, GL_STREAM_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, vertices_.data());
    }
    GLuint bound = 0;
    if (!runs_.empty() && glyphsAtFirstDraw_ < 0) glyphsAtFirstDraw_ = text_.glyphsAdded();
    for (const Run& run : runs_) {
        if (run.view) {
            // The model callback may leave other GL state behind, so the quads' state is set again
            // and the bound texture treated as unknown.
            drawModelView(*run.view, run.area, run.alpha);
            beginQuads();
            bound = 0;
            continue;
        }
        if (run.texture != bound) {
            glBindTexture(GL_TEXTURE_2D, run.texture);
            bound = run.texture;
            ++counts_.stateChanges;
        }
        glDrawArrays(GL_TRIANGLES, GLint(run.first), GLsizei(run.count));
        ++counts_.drawCalls;
    }
    runs_.clear();
    vertices_.clear();
    runStart_ = 0;
}

void UiRenderer::useTexture(GLuint texture) {
    if (texture != texture_) endRun();
    texture_ = texture;
}

GLuint UiRenderer::plainTexture() const { return text_.ready() ? text_.atlas() : textures_.white(); }

vec2 UiRenderer::plainUv() const { return text_.ready() ? text_.whiteUv() : vec2(0.5f); }

// Appends two triangles that share the diagonal from bottom left to top right. The caller must
// have selected the texture already, because the vertices join whichever run is open.
void UiRenderer::quad(vec2 c[4], vec2 uvMin, vec2 uvMax, Color k) {
    // Corners: bottom left, top left, top right, bottom right.
    const Vertex bl{c[0].x, c[0].y, uvMin.x, uvMin.y, k.r, k.g, k.b, k.a};
    const Vertex tl{c[1].x, c[1].y, uvMin.x, uvMax.y, k.r, k.g, k.b, k.a};
    const Vertex tr{c[2].x, c[2].y, uvMax.x, uvMax.y, k.r, k.g, k.b, k.a};
    const Vertex br{c[3].x, c[3].y, uvMax.x, uvMin.y, k.r, k.g, k.b, k.a};
    vertices_.insert(vertices_.end(), {bl, tl, tr, bl, tr, br});
}

// Fills corners and color and tells whether there is anything to draw; without a RectTransform
// both are left untouched. Alpha comes from effectiveAlpha instead of the colour's own, then is
// scaled by the tint.
bool UiRenderer::placeGraphic(const engine::Graphic& graphic, Color tint, vec2 corners[4], Color& color) {
    auto* rect = graphic.gameObject().getComponent<engine::RectTransform>();
    if (!rect) return false;
    engine::vec3 w[4];
    rect->worldCorners(w);
    for (int i = 0; i < 4; ++i) corners[i] = vec2(w[i]);
    color = graphic.color * tint;
    color.a = graphic.effectiveAlpha() * tint.a;
    // A wholly transparent graphic (a fader at rest, a screen-wide touch catcher) would only cost fill.
    return color.a > 0;
}

void UiRenderer::drawImage(const engine::Image& image, Color tint) {
    vec2 c[4];
    Color color;
    if (!placeGraphic(image, tint, c, color)) return;
    // Sprite first, then material, then flat colour from the white texel. A sprite's pixel
    // rectangle becomes a fraction of its texture: x = 64, width 32 in a 256-pixel texture gives
    // 0.25 to 0.375.
    vec2 uvMin = plainUv(), uvMax = plainUv();
    GLuint texture = plainTexture();
    if (image.sprite && image.sprite->texture()) {
        const auto& t = image.sprite->texture();
        const engine::Rect r = image.sprite->rect();
        uvMin = vec2(r.x / float(t->width()), r.y / float(t->height()));
        uvMax = vec2((r.x + r.width) / float(t->width()), (r.y + r.height) / float(t->height()));
        texture = textures_.get(t);
    } else if (image.material && image.material->mainTexture()) {
        uvMin = vec2(0);
        uvMax = vec2(1);
        texture = textures_.get(image.material->mainTexture());
    }
    const float fill = image.type == engine::ImageType::Filled ? image.fillAmount() : 1.0f;
    if (fill <= 0) return;
    useTexture(texture);
    if (fill >= 1 || image.fillMethod == engine::FillMethod::Horizontal ||
        image.fillMethod == engine::FillMethod::Vertical) {
        const bool horizontal = image.fillMethod == engine::FillMethod::Horizontal;
        const bool fromFar = image.fillOrigin == 1;
        if (fill < 1) {
            // Shrink the quad (and its texture coordinates) toward the fill origin.
            const float a = fromFar ? 1 - fill : 0, b = fromFar ? 1 : fill;
            vec2 f[4];
            vec2 u0 = uvMin, u1 = uvMax;
            if (horizontal) {
                f[0] = lerp2(c[0], c[3], a), f[3] = lerp2(c[0], c[3], b);
                f[1] = lerp2(c[1], c[2], a), f[2] = lerp2(c[1], c[2], b);
                u0.x = uvMin.x + (uvMax.x - uvMin.x) * a, u1.x = uvMin.x + (uvMax.x - uvMin.x) * b;
            } else {
                f[0] = lerp2(c[0], c[1], a), f[1] = lerp2(c[0], c[1], b);
                f[3] = lerp2(c[3], c[2], a), f[2] = lerp2(c[3], c[2], b);
                u0.y = uvMin.y + (uvMax.y - uvMin.y) * a, u1.y = uvMin.y + (uvMax.y - uvMin.y) * b;
            }
            std::copy(f, f + 4, c);
            uvMin = u0, uvMax = u1;
        }
        quad(c, uvMin, uvMax, color);
    } else {
        // Radial: a fan from the centre, swept from the origin edge by fill × the method's angle.
        const float sweep = (image.fillMethod == engine::FillMethod::Radial90    ? 0.5f
                             : image.fillMethod == engine::FillMethod::Radial180 ? 1.0f
                                                                                 : 2.0f) * kPi * fill;
        // Angles run counterclockwise from the right, so origin 0 starts at -90 degrees, the
        // middle of the bottom edge, and each further origin adds a quarter turn.
        const float start = -kPi / 2 + kPi / 2 * float(image.fillOrigin);  // 0 bottom, 1 right... as quarter turns
        const vec2 centre = (c[0] + c[2]) * 0.5f;
        const vec2 half = (c[2] - c[0]) * 0.5f;
        const int steps = std::max(2, int(48 * fill));
        auto edge = [&](float angle) {
            // Stretches the direction until its larger component is 1: 45 degrees becomes (1, 1),
            // 30 degrees (1, 0.577). The 1e-6 test avoids dividing by zero along an axis.
            vec2 d(std::cos(angle), std::sin(angle));
            const float t = std::min(std::abs(d.x) > 1e-6f ? 1 / std::abs(d.x) : 1e9f,
                                     std::abs(d.y) > 1e-6f ? 1 / std::abs(d.y) : 1e9f);
            return d * t;  // on the unit square's border
        };
        auto vertex = [&](vec2 unit) {
            const vec2 p = centre + unit * half;
            // Maps the unit square's -1 to 1 onto the texture range, so the picture stays still
            // while the fan opens.
            const vec2 uv = uvMin + (unit * 0.5f + 0.5f) * (uvMax - uvMin);
            return Vertex{p.x, p.y, uv.x, uv.y, color.r, color.g, color.b, color.a};
        };
        const float dir = image.fillClockwise ? -1.0f : 1.0f;
        for (int i = 0; i < steps; ++i) {
            const float a0 = start + dir * sweep * float(i) / float(steps);
            const float a1 = start + dir * sweep * float(i + 1) / float(steps);
            vertices_.push_back(vertex(vec2(0)));
            vertices_.push_back(vertex(edge(a0)));
            vertices_.push_back(vertex(edge(a1)));
        }
    }
}

void UiRenderer::drawRawImage(const engine::RawImage& image, Color tint) {
    vec2 c[4];
    Color color;
    if (!placeGraphic(image, tint, c, color)) return;
    const engine::Rect uv = image.uvRect;
    useTexture(textures_.get(image.texture));
    quad(c, uv.min(), uv.max(), color);
}

// Like quad, but with a colour per corner, which is interpolated across. The caller must have
// chosen plainTexture first, as the coordinates point at its white texel.
void UiRenderer::shape(const vec2 (&c)[4], const Color (&k)[4]) {
    const vec2 uv = plainUv();
    Vertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = {c[i].x, c[i].y, uv.x, uv.y, k[i].r, k[i].g, k[i].b, k[i].a};
    vertices_.insert(vertices_.end(), {v[0], v[1], v[2], v[0], v[2], v[3]});
}

// Each particle becomes a four-pointed star of two crossed kites, drawn over a fading trail.
// Position and velocity are used as screen pixels, while size is in canvas units and needs the
// scale.
void UiRenderer::drawParticles(const engine::ParticleSystem& system, Color tint) {
    const engine::Canvas* canvas = system.gameObject().getComponentInParent<engine::Canvas>();
    const float scale = canvas ? canvas->scaleFactor() : 1;
    useTexture(plainTexture());
    constexpr float kTrailSeconds = 0.15f;  // of flight the trail shows
    system.forEachParticle([&](const engine::Particle& p) {
        const Color color = Color(p.color.r, p.color.g, p.color.b, p.color.a) * tint;
        // The star burns whiter than its trail; the trail's end fades out.
        const Color hot(color.r + (1 - color.r) * 0.5f, color.g + (1 - color.g) * 0.5f, color.b + (1 - color.b) * 0.5f, color.a);
        const Color gone(color.r, color.g, color.b, 0);
        const float size = p.size * scale;
        const vec2 at(p.position), flight(p.velocity);
        const float speed = glm::length(flight);
        const vec2 along = speed > 1e-3f ? flight / speed : vec2(0, 1), side(-along.y, along.x);
        // Limited by age so that, in steady flight, the trail does not reach behind where the
        // particle began: at 400 pixels a second it is 20 long after 0.05 s and 60 from 0.15 s on.
        const float trail = speed * std::min(kTrailSeconds, p.age);
        if (trail > size * 0.5f)
            shape({at + side * (size * 0.2f), at + along * (size * 0.3f), at - side * (size * 0.2f), at - along * trail},
                  {color, color, color, gone});
        shape({at - along * (size * 0.7f), at + side * (size * 0.14f), at + along * size, at - side * (size * 0.14f)},
              {hot, hot, hot, hot});
        shape({at - side * (size * 0.55f), at - along * (size * 0.12f), at + side * (size * 0.55f), at + along * (size * 0.12f)},
              {hot, hot, hot, hot});
    });
}

void UiRenderer::drawText(const engine::Text& text, Color tint) {
    auto* rect = text.gameObject().getComponent<engine::RectTransform>();
    Color color = text.color * tint;
    color.a = text.effectiveAlpha() * tint.a;
    if (!rect || text.text.empty() || color.a <= 0) return;
    const engine::Rect area = rect->screenRect();
    const engine::Canvas* canvas = text.canvas();
    const float scale = canvas ? canvas->scaleFactor() : 1;
    const bool bold = text.fontStyle == engine::FontStyle::Bold || text.fontStyle == engine::FontStyle::BoldAndItalic;
    // Alignments are numbered row by row, three to a row: 5 gives column 1 (right) and row 0.5
    // (middle).
    const int a = int(text.alignment);
    // However small the window, a text keeps a readable size.
    const int pixels = std::max(kSmallestTextPixels, int(std::lround(float(text.fontSize) * scale)));
    // layout may empty the atlas and thereby submit what is queued, so nothing is appended for
    // this text until it returns.
    text_.layout(text.text, pixels, bold, area.min(), area.size(),
                 float(a % 3) * 0.5f, float(a / 3) * 0.5f, 1, glyphs_);
    emitGlyphs(color);
}

void UiRenderer::emitGlyphs(Color color) {
    useTexture(text_.atlas());
    for (const GlyphQuad& g : glyphs_) {
        vec2 c[4] = {g.min, {g.min.x, g.max.y}, g.max, {g.max.x, g.min.y}};
        // Glyph rows run top-down in the atlas.
        quad(c, vec2(g.uvMin.x, g.uvMax.y), vec2(g.uvMax.x, g.uvMin.y), color);
    }
}

// Draws an object, then its children over it; an inactive object hides its whole subtree. The tint
// comes from the nearest button at or above the object and is worked out anew for each one, so a
// button's label and icon change with it. Disabled outranks pressed, which outranks hovered or
// focused.
void UiRenderer::drawObject(engine::GameObject& go, const ButtonLooks& looks) {
    if (!go.activeInHierarchy()) return;
    Color tint = Color::white();
    auto* button = go.getComponentInParent<engine::Button>();
    if (button) {
        if (!button->isInteractable())
            tint = kDisabledTint;
        else if (button == looks.pressed)
            tint = kPressedTint;
        else if (button == looks.hovered || button == looks.focused)
            tint = kHoveredTint;
    }
    for (size_t i = 0; i < go.componentCount(); ++i) {
        engine::Component* c = go.component(i);
        if (!c->isActiveAndEnabled()) continue;
        if (auto* image = dynamic_cast<engine::Image*>(c))
            drawImage(*image, tint);
        else if (auto* raw = dynamic_cast<engine::RawImage*>(c))
            drawRawImage(*raw, tint);
        else if (auto* text = dynamic_cast<engine::Text*>(c))
            drawText(*text, tint);
        else if (auto* view = dynamic_cast<engine::ModelView*>(c))
            drawModel(*view);
        else if (auto* particles = dynamic_cast<engine::ParticleSystem*>(c))
            drawParticles(*particles, tint);
    }
    for (engine::Transform* child : go.transform().children()) drawObject(child->gameObject(), looks);
    // Only the button's own object draws the frame, after its children, so it appears once and on
    // top of them.
    if (button && button == looks.focused && &button->gameObject() == &go) drawFocusFrame(*button);
}

void UiRenderer::drawFocusFrame(const engine::Button& button) {
    auto* rect = button.gameObject().getComponent<engine::RectTransform>();
    if (!rect) return;
    const engine::Rect r = rect->screenRect();
    // Fixed screen pixels, whatever the canvas scale. A button whose left edge is at 100 gets a
    // bar from 93 to 97; the side bars stop short of the upper and lower ones, so corners are
    // covered once.
    const float t = 4, gap = 3;
    const vec2 lo = r.min() - vec2(gap + t), hi = r.max() + vec2(gap + t);
    useTexture(plainTexture());
    auto bar = [&](vec2 a, vec2 b) {
        vec2 c[4] = {a, {a.x, b.y}, b, {b.x, a.y}};
        quad(c, plainUv(), plainUv(), kFocusFrame);
    };
    bar(lo, {hi.x, lo.y + t});
    bar({lo.x, hi.y - t}, hi);
    bar({lo.x, lo.y + t}, {lo.x + t, hi.y - t});
    bar({hi.x - t, lo.y + t}, {hi.x, hi.y - t});
}

// Sets up the GL state the quads depend on, so it can follow foreign drawing. The program must be
// in use before its uniforms are set, and unit 0 active before submit binds textures.
void UiRenderer::beginQuads() {
    glViewport(0, 0, width_, height_);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    shader_.use();
    const glm::mat4 projection = glm::ortho(0.0f, float(width_), 0.0f, float(height_));
    glUniformMatrix4fv(projectionAt_, 1, GL_FALSE, glm::value_ptr(projection));
    glUniform1i(textureAt_, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    counts_.stateChanges += 4;  // the program, the vertex array, blending on and off
}

// Queues the view after the quads that lie beneath it. The run keeps a pointer to the view until
// submit, so the view must live that long. Nearly transparent views and those wholly off screen
// are dropped.
void UiRenderer::drawModel(const engine::ModelView& view) {
    auto* rect = view.gameObject().getComponent<engine::RectTransform>();
    if (!rect || !drawModelView) return;
    const engine::Rect area = rect->screenRect();
    const float alpha = engine::CanvasGroup::groupAlpha(view.gameObject());
    if (alpha <= 0.01f || area.x >= float(width_) || area.y >= float(height_) || area.x + area.width <= 0 ||
        area.y + area.height <= 0)
        return;
    endRun();
    runs_.push_back({0, 0, 0, &view, area, alpha});
}

void UiRenderer::draw(engine::Runtime& runtime, int width, int height, const ButtonLooks& looks) {
    counts_ = {};
    if (!ready_) return;
    glyphsAtFirstDraw_ = -1;
    width_ = width;
    height_ = height;
    beginQuads();

    canvases_.clear();
    runtime.findObjectsOfType(canvases_);
    // By sorting order, keeping creation order among equals; an insertion sort of the few canvases
    // needs no buffer (std::stable_sort would allocate one every frame).
    for (size_t i = 1; i < canvases_.size(); ++i)
        for (size_t j = i; j > 0 && canvases_[j - 1]->sortingOrder > canvases_[j]->sortingOrder; --j)
            std::swap(canvases_[j - 1], canvases_[j]);
    for (engine::Canvas* canvas : canvases_) {
        if (!canvas->isActiveAndEnabled() || canvas->renderMode == engine::CanvasRenderMode::WorldSpace) continue;
        // A canvas nested in another is drawn with its parent.
        if (canvas->transform().parent() &&
            canvas->transform().parent()->gameObject().getComponentInParent<engine::Canvas>())
            continue;
        // Layout goes first, because the walk reads the rectangles.
        canvas->layout();
        drawObject(canvas->gameObject(), looks);
    }
    submit();
    // Glyphs written into the atlas once this frame had drawn with it.
    counts_.stalls = glyphsAtFirstDraw_ < 0 ? 0 : int(text_.glyphsAdded() - glyphsAtFirstDraw_);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

}  // namespace desktop
