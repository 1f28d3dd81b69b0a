#pragma once
/// A text label of a screen panel. Headless: the text, colour and size are what the
/// player would read.

#include <string>

#include "platform/math/Math.h"
#include "platform/scene/Behaviour.h"

namespace ash {

class Text : public Behaviour {
    ASH_COMPONENT(Text)
public:
    std::string text;
    Color color = Color::white();
    float fontSize = 36.0f;  ///< in the panel's units (pixels at a UI scale of 1)

    template <class F>
    static void Describe(F& f) {
        f.Field("text", &Text::text);
        f.Field("color", &Text::color);
        f.Field("fontSize", &Text::fontSize);
    }
};

}  // namespace ash
