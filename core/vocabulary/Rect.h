#pragma once
/// A screen rectangle (an editor layout aid kept with some records; no logic reads it).

namespace ash {

struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    template <class F>
    static void Describe(F& f) {
        f.Field("x", &Rect::x);
        f.Field("y", &Rect::y);
        f.Field("width", &Rect::width);
        f.Field("height", &Rect::height);
    }
    bool operator==(const Rect&) const = default;
};

}  // namespace ash
