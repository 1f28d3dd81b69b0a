#pragma once
/// A text label of a screen panel. Headless: the text and colour are what the player
/// would read.

#include <string>

#include "platform/math/Math.h"
#include "platform/scene/Behaviour.h"

namespace ash {

class Text : public Behaviour {
    ASH_COMPONENT(Text)
public:
    std::string text;
    Color color = Color::white();

    template <class F>
    static void Describe(F& f) {
        f.Field("text", &Text::text);
        f.Field("color", &Text::color);
    }
};

}  // namespace ash
