#pragma once
// Text drawn with SDL2_ttf and the DejaVu font: each distinct label (text, size, style, wrap
// width) is rendered once to a GL texture in white and tinted when drawn; labels unused for a
// while are dropped.

#include <SDL_ttf.h>
#include <epoxy/gl.h>

#include <string>
#include <string_view>
#include <unordered_map>

namespace desktop {

struct TextImage {
    GLuint texture = 0;
    int width = 0, height = 0;
};

class TextRenderer {
public:
    TextRenderer();
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    bool ready() const { return ready_; }
    // The label's image; an empty one when the text is empty or the font is missing.
    const TextImage& get(std::string_view text, int pixelSize, bool bold, int wrapWidth);
    // Called once per frame: forgets labels not drawn for a few seconds.
    void endFrame();

private:
    struct Entry {
        std::string text;
        int size, wrap;
        bool bold;
        TextImage image;
        uint64_t lastUsed;
    };
    TTF_Font* font(int pixelSize, bool bold);

    std::string regularPath_, boldPath_;
    bool ready_ = false;
    std::unordered_map<uint64_t, TTF_Font*> fonts_;
    std::unordered_map<uint64_t, Entry> labels_;
    uint64_t frame_ = 0;
    TextImage empty_;
};

// Where the DejaVu fonts are: the fonts package's folder unless UNICORN_FONT_DIR says otherwise.
std::string fontDirectory();

}  // namespace desktop
