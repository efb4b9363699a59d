/*
 * Holds a label's string and style as plain fields, adding to the colour and press handling
 * inherited from Graphic.
 */
#pragma once
// A text label.

#include <string>

#include "platform/engine/ui/graphic.h"

namespace engine {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft,
                        LowerCenter, LowerRight };
enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

class Text : public Cloneable<Text, Graphic> {
public:
    // Replaces the white that Graphic starts with by an opaque dark grey.
    Text() { color = Color(0.196f, 0.196f, 0.196f, 1); }

    std::string text;
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    FontStyle fontStyle = FontStyle::Normal;
};

}  // namespace engine
