/*
 * Turns touches, or the held left mouse button on a desktop, into a stick direction and a
 * right-zone movement. Start sets the zones; Update then assigns touches to the left stick or the
 * right zone by position and acts on their phases. SetStickLeftPointPosition moves the knob and
 * returns the direction, which Update stores in the engine's shared values for others to read.
 * ResetLeftStick brings the left side back to rest.
 */
#include "survivors/LeftRightStick.h"

#include <cmath>

#include "platform/camera/Screen.h"

namespace ash {

namespace {
nlohmann::json V2(const Vector2& v) { return {v.x, v.y}; }
}  // namespace

void LeftRightStickValues::Dump(nlohmann::json& out) const {
    out["remapedLeftTouchDiff"] = V2(remapedLeftTouchDiff);
    out["deltaPositonRight"] = V2(deltaPositonRight);
    out["i1"] = i1;
    out["i2"] = i2;
    out["notAnyMove"] = notAnyMove;
}

LeftRightStickValues& LeftRightStick::values() { return Engine::Current()->GetSystem<LeftRightStickValues>(); }

void LeftRightStick::Start() {
    LeftRightStickValues& v = values();
    v.i1 = -1;
    v.i2 = -1;
    // A screen of 1920 by 1080 gives side zones 640 wide and a left zone reaching up to 885.6.
    stickWidth = static_cast<float>(Screen::width() / 3);
    stickUpMargin = static_cast<float>(Screen::height()) * 0.82f;
}

Vector2 LeftRightStick::SetStickLeftPointPosition(const Vector2& screenPos) {
    Transform* knob = stickLeftPointTr.get();
    if (!knob) return Vector2();
    // Placing the knob in screen space and reading back its local position yields the offset from
    // the ring's centre; z is kept.
    knob->SetPosition(Vector3(screenPos.x, screenPos.y, knob->position().z));
    Vector3 local = knob->localPosition();
    dist = std::sqrt(local.x * local.x + local.y * local.y);
    if (dist > r) {
        // straight above or below the centre (x = 0) the knob is not pulled back: only the
        // clamp of the output below holds it
        const float angle = local.x != 0.0f ? std::atan(local.y / local.x) : 0.0f;
        // atan covers only the right half plane, so the left half negates both parts. With r =
        // 100, an offset of (-300, 400) has length 500 and an angle of about -53 degrees; the knob
        // lands at (-60, 80) and the result is (-0.6, 0.8).
        if (local.x > 0.0f) local = Vector3(r * std::cos(angle), r * std::sin(angle), local.z);
        else if (local.x < 0.0f) local = Vector3(-r * std::cos(angle), -r * std::sin(angle), local.z);
        knob->SetLocalPosition(local);
        dist = r;
    }
    // Guards the divisions below against a radius of zero.
    if (r <= 0.0f) return Vector2();
    return Vector2(Mathf::Clamp(local.x / r, -1.0f, 1.0f), Mathf::Clamp(local.y / r, -1.0f, 1.0f));
}

void LeftRightStick::ResetLeftStick() {
    // Only the left side is reset; i2 and deltaPositonRight stay, so a touch in the right zone
    // carries on.
    LeftRightStickValues& v = values();
    v.i1 = -1;
    v.notAnyMove = false;
    touchPoint = Vector2();
    v.touchDiff = Vector2();
    v.deltaPositionLeft = Vector2();
    v.remapedLeftTouchDiff = Vector2();
    if (Transform* knob = stickLeftPointTr.get()) knob->SetLocalPosition(Vector3(0, 0, knob->localPosition().z));
    dist = 0.0f;
}

void LeftRightStick::Update() {
    LeftRightStickValues& v = values();
    compTest = Input::isDesktop();
    if (compTest) {
        if (Input::GetMouseButton(0)) {
            const Vector3 m = Input::mousePosition();
            v.remapedLeftTouchDiff = SetStickLeftPointPosition(Vector2(m.x, m.y));
        } else if (Input::GetMouseButtonUp(0)) {
            ResetLeftStick();
        }
    }

    touchArr = Input::touches();
    const float width = static_cast<float>(Screen::width());
    for (size_t i = 0; i < touchArr.size(); ++i) {
        const Vector2 p = touchArr[i].position;
        // Zones are tested on the current position each frame, and the last matching touch in the
        // array wins. An index from an earlier frame stays when no touch matches, so a finger
        // dragged out of its zone can keep steering.
        if (p.x < stickWidth && p.y < stickUpMargin) v.i1 = static_cast<int>(i);
        else if (p.x > width - stickWidth) v.i2 = static_cast<int>(i);
        else if (v.i1 < 0 && v.i2 < 0) v.notAnyMove = false;
    }

    // The index may date from an earlier frame and the array may have shrunk, so its range is
    // checked before use.
    if (v.i1 >= 0 && v.i1 < static_cast<int>(touchArr.size())) {
        const Touch& t = touchArr[static_cast<size_t>(v.i1)];
        switch (t.phase) {
            case TouchPhase::Began: touchPoint = t.position; break;
            case TouchPhase::Moved: v.remapedLeftTouchDiff = SetStickLeftPointPosition(t.position); break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled: ResetLeftStick(); break;
            default: break;
        }
    } else if (v.i1 >= 0) {
        ResetLeftStick();  // its touch is gone without an end
    }

    if (v.i2 >= 0 && v.i2 < static_cast<int>(touchArr.size())) {
        const Touch& t = touchArr[static_cast<size_t>(v.i2)];
        if (t.phase == TouchPhase::Moved) {
            v.deltaPositonRight = t.deltaPosition;
        } else if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
            v.i2 = -1;
            v.notAnyMove = false;
            v.deltaPositonRight = Vector2();
        }
    } else if (v.i2 >= 0) {
        v.i2 = -1;
        v.deltaPositonRight = Vector2();
    }
}

void LeftRightStick::DumpState(nlohmann::json& out) const {
    out["output"] = V2(const_cast<LeftRightStick*>(this)->values().remapedLeftTouchDiff);
    out["touchPoint"] = V2(touchPoint);
    out["dist"] = dist;
    out["r"] = r;
    out["compTest"] = compTest;
    if (stickLeftPointTr) {
        const Vector3 k = stickLeftPointTr->localPosition();
        out["knob"] = {k.x, k.y};
    }
}

}  // namespace ash
