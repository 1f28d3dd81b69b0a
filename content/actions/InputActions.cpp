// Script actions that feed the touch input: a tap at a screen point or on a scene object
// (at its screen point as the main camera sees it), and single touch events for drags and
// pinches. What they feed shows from the next frame.
#include <cmath>

#include "content/ActionRegistry.h"
#include "platform/camera/Camera.h"
#include "platform/camera/Screen.h"
#include "platform/input/Input.h"
#include "platform/loop/Engine.h"
#include "platform/ui/ScreenView.h"
#include "platform/ui/Selectable.h"

namespace ash {

namespace {

// Takes the first enabled camera in scene order. A tagged object whose cameras are all disabled is
// passed over rather than ending the search, and null means none was found, which the caller must
// test.
Camera* MainCameraOf(Engine& e) {
    for (GameObject* go : e.scene().FindGameObjectsWithTag("MainCamera"))
        for (Camera* c : go->GetComponents<Camera>())
            if (c->enabled()) return c;
    return nullptr;
}

/// Where a finger taps a widget of the screen: the middle of its box, when the player can
/// see it there and it is not covered by another widget; a control must be usable.
bool ScreenPointOf(GameObject& go, Engine& e, Vector2& out, std::string& err) {
    if (!go.activeInHierarchy()) {
        err = "\"" + go.Path() + "\" is not shown on the screen";
        return false;
    }
    // One unusable control on the object is enough to refuse the tap. A widget without a
    // Selectable passes this loop and is judged only by where it is drawn and what covers it.
    for (Selectable* c : go.GetComponents<Selectable>())
        if (std::string why = c->WhyNotUsable(); !why.empty()) {
            err = "\"" + go.Path() + "\" cannot be used (" + why + ")";
            return false;
        }
    ScreenItem seen;
    // The walk does not stop at a match, so the last item drawn for this object is kept. If the
    // walk never meets the object, seen.object stays unset and the test below reports it.
    WalkScreen(e.scene(), [&](const ScreenItem& it) {
        if (it.object == &go) seen = it;
    });
    // The tap must land on the part the player can see, so the box is cut to its window first.
    // With a box 100 pixels high of which 40 are inside the window, the point is the middle of
    // those 40, not of the 100.
    const ScreenBox view = seen.box.Intersect(seen.window);
    if (!seen.object || !seen.inView || view.width <= 0 || view.height <= 0) {
        err = "\"" + go.Path() + "\" is outside the screen or its scroll window";
        return false;
    }
    out = view.center();
    const ScreenHit hit = HitTest(e.scene(), out);
    // The topmost hit need not be the widget itself. A label below a button, or a part whose
    // control is this object, also counts, since the tap still ends up at the widget that was
    // named.
    const bool reaches = hit.object && (hit.object == &go || hit.object->transform()->IsChildOf(go.transform()) ||
                                        (hit.control && hit.control->gameObject() == &go));
    if (!reaches) {
        // Two cases share this message: another object took the hit and is named, or nothing was
        // hit at all, which means the widget catches no taps.
        err = "\"" + go.Path() + "\" is covered at (" + std::to_string(out.x) + ", " + std::to_string(out.y) + ")" +
              (hit.object ? " by \"" + hit.object->Path() + "\"" : std::string(" (it catches no taps)"));
        return false;
    }
    return true;
}

/// The screen point an action names: "x" and "y" in pixels, or "object" (a path or a name):
/// a widget of the screen where it is drawn, a scene object projected through the main
/// camera.
bool PointArg(const nlohmann::json& a, Engine& e, Vector2& out, std::string& err) {
    if (a.contains("object")) {
        GameObject* go = actions::ObjectArg(a, e, err);
        if (!go) return false;
        // Widgets are placed by the screen layout and not by the world camera, so they leave here
        // and never reach the projection below.
        if (IsOnScreenTree(*go)) return ScreenPointOf(*go, e, out, err);
        Camera* cam = MainCameraOf(e);
        if (!cam) {
            err = "no enabled camera tagged \"MainCamera\" to find \"" + go->Path() + "\" on screen";
            return false;
        }
        Vector3 s = cam->WorldToScreenPoint(go->transform()->position());
        const int w = cam->pixelWidth(), h = cam->pixelHeight();
        // The depth test has to come before the bounds test: a point behind the camera can still
        // project to x and y that look like a place on the screen.
        if (s.z <= 0) {
            err = "object \"" + go->Path() + "\" is behind the main camera";
            return false;
        }
        // The edges count as on screen. At a width of 1920, x = 1920 passes and x = 1920.5 is
        // refused.
        if (s.x < 0 || s.y < 0 || s.x > static_cast<float>(w) || s.y > static_cast<float>(h)) {
            err = "object \"" + go->Path() + "\" is off screen (at " + std::to_string(s.x) + ", " +
                  std::to_string(s.y) + ")";
            return false;
        }
        out = {s.x, s.y};
        return true;
    }
    // NumberArg's own message is replaced, here and for "y", so that the script learns of both
    // ways to name a point. Plain pixels are not tested against the screen size, unlike a
    // projected object.
    double x = actions::NumberArg(a, "x", err);
    if (!err.empty()) {
        err = "needs \"x\" and \"y\" (pixels) or \"object\": a path";
        return false;
    }
    double y = actions::NumberArg(a, "y", err);
    if (!err.empty()) {
        err = "needs \"x\" and \"y\" (pixels) or \"object\": a path";
        return false;
    }
    if (!std::isfinite(x) || !std::isfinite(y)) {
        err = "\"x\" and \"y\" must be finite";
        return false;
    }
    out = {static_cast<float>(x), static_cast<float>(y)};
    return true;
}

// A missing "finger" means 0, and 1.0 is refused because it is not a json integer. The range is
// tested as long long before narrowing to int; otherwise 4294967296 could wrap to 0 and pass as
// the first finger.
bool FingerArg(const nlohmann::json& a, int& finger, std::string& err) {
    finger = 0;
    if (!a.contains("finger")) return true;
    if (!a["finger"].is_number_integer() || a["finger"].get<long long>() < 0 || a["finger"].get<long long>() > 9) {
        err = "\"finger\" must be an integer 0-9";
        return false;
    }
    finger = a["finger"].get<int>();
    return true;
}

}  // namespace

// The tap and touch handlers only queue input, so a script must let a frame pass before it looks
// for the effect. The screen handler calls the screen system directly.
void RegisterInputActions(ActionRegistry& r) {
    r.Register(
        "tap",
        [](const nlohmann::json& a, Engine& e) {
            std::string err;
            Vector2 p;
            int finger = 0;
            // Both arguments are read before anything is queued, so a bad call leaves the input
            // untouched. The finger is tested first, and its error wins when both are wrong.
            if (!FingerArg(a, finger, err) || !PointArg(a, e, p, err)) return err;
            e.GetSystem<InputSystem>().QueueTap(p, finger);
            return std::string();
        },
        "{\"x\": PX, \"y\": PX} or {\"object\": PATH}, \"finger\"?: N: tap a screen point (pixels from the "
        "bottom-left), a widget of the screen where it is drawn, or where the main camera sees an object; down next "
        "frame, up the frame after; a tap on a widget reaches it (and not the world below), a hidden, covered or "
        "unusable widget named by \"object\" is an error");
    r.Register(
        "touch",
        [](const nlohmann::json& a, Engine& e) {
            std::string err;
            const std::string phaseName = actions::StringArg(a, "phase", err);
            if (!err.empty()) return std::string("needs \"phase\": began, moved, ended or canceled");
            TouchPhase phase;
            // Stationary is a valid phase name but is refused here: it describes a finger that did
            // nothing, which is not an event to send.
            if (!ParseTouchPhase(phaseName, phase) || phase == TouchPhase::Stationary)
                return "unknown touch phase \"" + phaseName + "\" (began, moved, ended or canceled)";
            Vector2 p;
            int finger = 0;
            // A drag is a series of these calls with the same finger number. Each call that uses
            // "object" goes through the full visibility test, "ended" included, so letting go over
            // a covered widget needs "x" and "y".
            if (!FingerArg(a, finger, err) || !PointArg(a, e, p, err)) return err;
            e.GetSystem<InputSystem>().QueueTouch(finger, phase, p);
            return std::string();
        },
        "{\"phase\": began|moved|ended|canceled, \"x\": PX, \"y\": PX or \"object\": PATH, \"finger\"?: N}: one "
        "touch event, shown from the next frame");
    r.Register(
        "screen",
        [](const nlohmann::json& a, Engine& e) {
            std::string err;
            double w = actions::NumberArg(a, "width", err);
            double h = actions::NumberArg(a, "height", err);
            if (!err.empty()) return std::string("needs \"width\" and \"height\": pixels");
            // Written as a negated range so that NaN, which fails every comparison, is refused
            // too. The casts below then stay within int and drop the fraction: 1920.7 becomes 1920
            // and 0.5 never gets that far.
            if (!(w >= 1 && h >= 1 && w <= 100000 && h <= 100000)) return std::string("screen size out of range");
            e.GetSystem<ScreenSystem>().SetResolution(static_cast<int>(w), static_cast<int>(h));
            return std::string();
        },
        "{\"width\": PX, \"height\": PX}: set the screen size the camera projects to");
}

}  // namespace ash
