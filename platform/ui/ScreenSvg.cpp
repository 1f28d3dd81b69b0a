/*
 * Builds the whole SVG text in one pass over the scene and returns it as a string. ScreenSvg makes
 * the engine current, then hands its screen size to a Writer, whose Build appends to one stream in
 * paint order, because SVG paints later elements over earlier ones: backdrop, world lines, screen
 * trees, note. The trees come from WalkScreen, and each visited object opens a group that stays
 * open until the walk leaves its subtree. Boxes arrive with y growing upwards, so coordinates are
 * flipped against the screen height just before they are written.
 */
#include "platform/ui/ScreenSvg.h"

#include <cmath>
#include <cstdio>
#include <sstream>

#include "platform/camera/Camera.h"
#include "platform/camera/Screen.h"
#include "platform/loop/CurrentEngineScope.h"
#include "platform/loop/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/LineRenderer.h"
#include "platform/ui/Panel.h"
#include "platform/ui/ScreenView.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace ash {

namespace {

// Escapes text for use both as element content and inside quoted attributes, so object paths,
// sprite names and captions cannot break the markup. Bytes from 0x80 up pass unchanged, which
// keeps UTF-8 sequences whole; the cast to unsigned matters here, since a signed char would make
// them negative and drop them.
std::string Esc(const std::string& s) {
    std::string o;
    o.reserve(s.size());
    for (char c : s) {
        switch (c) {
            case '&': o += "&amp;"; break;
            case '<': o += "&lt;"; break;
            case '>': o += "&gt;"; break;
            case '"': o += "&quot;"; break;
            case '\'': o += "&apos;"; break;
            default:
                // control characters are not allowed in XML 1.0
                if (static_cast<unsigned char>(c) >= 0x20 || c == '\n' || c == '\t') o += c;
        }
    }
    return o;
}

// One decimal for every coordinate, size and opacity. A NaN or infinite value becomes 0.0, because
// "nan" or "inf" in an attribute would not be a valid SVG number.
std::string F(float v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.1f", std::isfinite(v) ? static_cast<double>(v) : 0.0);
    return b;
}

// Channels are clamped before scaling, so each gives exactly two hex digits: 0.5 becomes 127.5,
// rounds to 128 and prints as 80. Alpha is left out; callers write it separately as an opacity.
std::string Rgb(const Color& c) {
    auto ch = [](float v) { return static_cast<int>(std::lround(Mathf::Clamp01(v) * 255.0f)); };
    char b[16];
    std::snprintf(b, sizeof b, "#%02x%02x%02x", ch(c.r), ch(c.g), ch(c.b));
    return b;
}

Color Times(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Holds the state of one document. The stream and the clip counter keep growing and Build does not
// reset them, so a Writer serves for a single Build call.
class Writer {
public:
    Writer(Engine& e, int w, int h) : e_(e), w_(w), h_(h) {}

    // Keeps the group tags balanced: each visited object pushes one entry on `clips`, and each
    // entry is popped by Close, which writes the matching end tags.
    std::string Build(const std::string& caption) {
        o_ << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << w_ << "\" height=\"" << h_ << "\" viewBox=\"0 0 "
           << w_ << ' ' << h_ << "\" font-family=\"sans-serif\">\n"
           << "<rect data-path=\"\" x=\"0\" y=\"0\" width=\"" << w_ << "\" height=\"" << h_
           << "\" fill=\"#44513f\"/>\n";
        // Written before the trees so that the panels cover the lines.
        Lines();
        // the walk is parent-first with depths; groups close as the depth falls back
        std::vector<bool> clips;  // per open group: whether it opened a clip group too
        // Closes finished subtrees before opening a new group. With depths 0, 1, 2 and then 1,
        // three groups are open when the last item arrives, so two are closed and the new group
        // lands inside the depth 0 one.
        WalkScreen(e_.scene(), [&](const ScreenItem& it) {
            while (clips.size() > static_cast<size_t>(it.depth)) Close(clips);
            o_ << "<g data-path=\"" << Esc(it.object->Path()) << "\">\n";
            // The object is drawn before its clip group opens, so a scroll window's own background
            // is not cut by its clip; its children, visited later, are.
            Draw(it);
            const ScrollRect* s = it.object->GetComponent<ScrollRect>();
            // A disabled ScrollRect does not clip, the same rule the walk uses when it narrows the
            // window for children.
            const bool clip = s && s->enabled();
            if (clip) {
                // The counter is raised first, giving clip1, clip2 and so on. The ids must differ
                // within the document, as url(#id) refers to them.
                const std::string id = "clip" + std::to_string(++clipId_);
                o_ << "<clipPath id=\"" << id << "\"><rect x=\"" << F(it.box.x) << "\" y=\"" << F(Y(it.box)) << "\" width=\""
                   << F(it.box.width) << "\" height=\"" << F(it.box.height) << "\"/></clipPath>\n<g clip-path=\"url(#"
                   << id << ")\">\n";
            }
            clips.push_back(clip);
        });
        while (!clips.empty()) Close(clips);
        std::string note = caption;
        std::string off;
        // Widgets on no canvas are absent from the walk, so their root paths are listed in the
        // note instead. With caption "t=5" and roots A and B the note reads "t=5   not on a
        // canvas: A, B".
        for (const GameObject* g : OffCanvasRoots(e_.scene())) off += (off.empty() ? "" : ", ") + g->Path();
        if (!off.empty()) note += (note.empty() ? "" : "   ") + std::string("not on a canvas: ") + off;
        if (!note.empty())
            o_ << "<text x=\"12\" y=\"36\" font-size=\"28\" fill=\"#ffffff\" stroke=\"#000000\" stroke-width=\"1\">"
               << Esc(note) << "</text>\n";
        o_ << "</svg>\n";
        return o_.str();
    }

private:
    // Ends the innermost object's group. The clip group was opened inside the object's group, so
    // its end tag comes first. `clips` must not be empty.
    void Close(std::vector<bool>& clips) {
        if (clips.back()) o_ << "</g>\n";
        o_ << "</g>\n";
        clips.pop_back();
    }
    /// SVG's y of a box's top edge.
    float Y(const ScreenBox& b) const { return static_cast<float>(h_) - (b.y + b.height); }

    // `attrs` goes out as it is, so callers pass complete attributes with their values already
    // escaped.
    void Rect(const ScreenBox& b, const std::string& attrs) {
        o_ << "<rect x=\"" << F(b.x) << "\" y=\"" << F(Y(b)) << "\" width=\"" << F(b.width) << "\" height=\""
           << F(b.height) << "\" " << attrs << "/>\n";
    }

    // Centres the text on the box and neither wraps nor shrinks it, so long text runs past the
    // sides. The black outline grows with the font (size 36 gives 2.0) and is painted under the
    // fill, which keeps the letters readable on any background.
    void Label(const ScreenBox& b, const std::string& text, float size, const Color& c) {
        const Vector2 m = b.center();
        o_ << "<text x=\"" << F(m.x) << "\" y=\"" << F(static_cast<float>(h_) - m.y) << "\" font-size=\"" << F(size)
           << "\" text-anchor=\"middle\" dominant-baseline=\"central\" fill=\"" << Rgb(c) << "\" fill-opacity=\""
           << F(c.a) << "\" stroke=\"#000000\" stroke-width=\"" << F(size / 18.0f)
           << "\" paint-order=\"stroke\">" << Esc(text) << "</text>\n";
    }

    // Draws one object's own widgets, bottom to top: images, panel frame, button, slider, toggle,
    // then texts, so a label is not hidden by its own control.
    void Draw(const ScreenItem& it) {
        const GameObject& go = *it.object;
        // Build has already opened the group, so an object out of view leaves an empty one. Its
        // children are still visited, as they may reach into the window.
        if (!it.inView) return;
        const ScreenBox& b = it.box;
        const Selectable* control = go.GetComponent<Selectable>();
        const bool usable = control && control->IsInteractable();
        for (const Image* img : go.GetComponents<Image>()) {
            if (!img->enabled()) continue;
            Color c = img->color;
            // the control's state tints the image it drives
            if (control && control->targetGraphic.get() == img) c = Times(c, control->CurrentColor());
            const std::string fill = "fill=\"" + Rgb(c) + "\" fill-opacity=\"" + F(c.a) + "\"";
            const std::string title = img->sprite.empty() ? "" : "<title>" + Esc(img->sprite) + "</title>";
            if (img->type == ImageType::Filled && img->fillAmount < 1.0f) {
                // The whole box is first drawn at a quarter of the opacity, so the unfilled part
                // stays visible behind the fill.
                Rect(b, "fill=\"" + Rgb(c) + "\" fill-opacity=\"" + F(c.a * 0.25f) + "\"");
                const float f = Mathf::Clamp01(img->fillAmount);
                if (img->fillMethod == FillMethod::Radial360) {
                    const float r = std::min(b.width, b.height) * 0.35f;
                    // The ring is a circle stroke with a single dash. In a 100 × 100 box r is 35
                    // and the circumference about 219.9; a fill of 0.25 gives a dash of 55.0. The
                    // gap is a full circumference, so no second dash appears. An SVG circle starts
                    // at its right-hand side, hence the quarter turn back to begin at the top.
                    const float len = 2.0f * Mathf::PI * r;
                    const Vector2 m = b.center();
                    o_ << "<circle cx=\"" << F(m.x) << "\" cy=\"" << F(static_cast<float>(h_) - m.y) << "\" r=\"" << F(r)
                       << "\" fill=\"none\" stroke=\"" << Rgb(c) << "\" stroke-width=\"" << F(r * 0.5f)
                       << "\" stroke-dasharray=\"" << F(len * f) << ' ' << F(len) << "\" transform=\"rotate(-90 "
                       << F(m.x) << ' ' << F(static_cast<float>(h_) - m.y) << ")\"/>\n";
                } else {
                    ScreenBox part = b;
                    // Horizontal grows from the left edge. Any other method left here grows from
                    // the bottom, because the box keeps its y, the bottom edge, while its height
                    // shrinks.
                    if (img->fillMethod == FillMethod::Horizontal) part.width *= f;
                    else part.height *= f;
                    Rect(part, fill);
                }
            } else {
                o_ << "<rect x=\"" << F(b.x) << "\" y=\"" << F(Y(b)) << "\" width=\"" << F(b.width) << "\" height=\""
                   << F(b.height) << "\" " << fill << ">" << title << "</rect>\n";
            }
            // Names the sprite in a strip along the lower edge, at most 30 high. Low boxes,
            // objects with a Text and controls are left out, where the name would collide with
            // other content.
            if (!img->sprite.empty() && b.height >= 24.0f && !go.GetComponent<Text>() && !control)
                Label({b.x, b.y, b.width, std::min(b.height, 30.0f)}, img->sprite, 16.0f, Color{0.1f, 0.1f, 0.1f, 0.8f});
        }
        if (go.GetComponent<Panel>()) Rect(b, "fill=\"none\" stroke=\"#202020\" stroke-width=\"3\"");
        if (const Button* btn = go.GetComponent<Button>()) {
            Rect(b, usable ? "fill=\"none\" stroke=\"#1b5e20\" stroke-width=\"4\" rx=\"8\""
                           : "fill=\"#9e9e9e\" fill-opacity=\"0.5\" stroke=\"#616161\" stroke-width=\"3\" "
                             "stroke-dasharray=\"10 6\" rx=\"8\"");
            (void)btn;
        }
        if (const Slider* s = go.GetComponent<Slider>()) {
            Rect(b, "fill=\"#263238\" fill-opacity=\"0.6\"");
            // The knob's place along the track follows the direction. For RightToLeft with x 100,
            // width 200 and t 0.25, hx is 100 + 200 × 0.75 = 250. The vertical directions do the
            // same on y, still measured upwards until the flip below.
            const float t = s->normalizedValue();
            const bool across = s->direction == SliderDirection::LeftToRight || s->direction == SliderDirection::RightToLeft;
            const float hx = across ? b.x + b.width * (s->direction == SliderDirection::LeftToRight ? t : 1.0f - t)
                                    : b.x + b.width * 0.5f;
            const float hy = across ? b.y + b.height * 0.5f
                                    : b.y + b.height * (s->direction == SliderDirection::BottomToTop ? t : 1.0f - t);
            o_ << "<circle cx=\"" << F(hx) << "\" cy=\"" << F(static_cast<float>(h_) - hy) << "\" r=\""
               << F(std::max(6.0f, std::min(b.width, b.height) * 0.7f)) << "\" fill=\"" << (usable ? "#eceff1" : "#9e9e9e")
               << "\" stroke=\"#000000\" stroke-width=\"2\"/>\n";
        }
        if (const Toggle* t = go.GetComponent<Toggle>()) {
            // The tick box is a square on the shorter side, at the left end and centred in height:
            // a 20 × 60 box gives side 20, raised by 20.
            const float side = std::min(b.width, b.height);
            const ScreenBox box{b.x, b.y + (b.height - side) * 0.5f, side, side};
            Rect(box, std::string("fill=\"") + (usable ? "#eceff1" : "#9e9e9e") + "\" stroke=\"#000000\" stroke-width=\"2\"");
            if (t->isOn) Label(box, "\xE2\x9C\x93", side * 0.8f, Color{0.1f, 0.5f, 0.1f, 1.0f});
        }
        for (const Text* t : go.GetComponents<Text>())
            if (t->enabled() && !t->text.empty()) {
                // Font size follows the object's world scale, as its box does. A mirrored object
                // counts by magnitude, and a zero scale falls back to 1 so that the font size does
                // not become 0.
                const float scale = std::abs(go.transform()->lossyScale().y);
                Label(b, t->text, t->fontSize * (scale > 0 ? scale : 1.0f), t->color);
            }
    }

    /// The scene's lines under the panels, as the main camera sees them.
    void Lines() {
        // Without a main camera nothing can be projected, and the picture has no lines.
        const Camera* cam = Camera::main();
        if (!cam) return;
        for (const LineRenderer* l : e_.scene().FindObjectsOfType<LineRenderer>()) {
            if (!l->enabled() || IsOnScreenTree(*l->gameObject())) continue;
            std::string pts;
            std::vector<Vector3> ps = l->WorldPositions();
            for (const Vector3& p : ps) {
                const Vector3 s = cam->WorldToScreenPoint(p);
                // Points not in front of the camera would project to meaningless places. They are
                // left out, and the points on either side of them are joined directly.
                if (s.z <= 0) continue;
                pts += F(s.x) + "," + F(static_cast<float>(h_) - s.y) + " ";
            }
            if (pts.empty()) continue;
            o_ << "<polyline data-path=\"" << Esc(l->gameObject()->Path()) << "\" points=\"" << pts
               << "\" fill=\"none\" stroke=\"" << Rgb(l->color) << "\" stroke-opacity=\"" << F(l->color.a)
               << "\" stroke-width=\"6\" stroke-linejoin=\"round\"/>\n";
        }
    }

    Engine& e_;
    int w_, h_;
    int clipId_ = 0;
    std::ostringstream o_;
};

}  // namespace

std::string ScreenSvg(Engine& engine, const std::string& caption) {
    // Must stay alive until Build returns, since Lines looks the camera up during the build.
    CurrentEngineScope scope(engine);  // the main camera is the current engine's
    const ScreenSystem& s = engine.GetSystem<ScreenSystem>();
    return Writer(engine, s.width, s.height).Build(caption);
}

}  // namespace ash
