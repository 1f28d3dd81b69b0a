/*
 * Keeps the screen size in an engine system and offers it through static functions that look up
 * the current engine on each call. Without an engine, reads give the system's own starting values
 * and SetResolution does nothing.
 */
#include "platform/camera/Screen.h"

#include <algorithm>

namespace ash {

void ScreenSystem::Dump(nlohmann::json& out) const {
    out["width"] = width;
    out["height"] = height;
}

void ScreenSystem::SetResolution(int w, int h) {
    // At least one pixel each way, so a size set here cannot make Camera::aspect divide by zero.
    width = std::max(w, 1);
    height = std::max(h, 1);
}

namespace {
ScreenSystem* Sys() {
    Engine* e = Engine::Current();
    return e ? &e->GetSystem<ScreenSystem>() : nullptr;
}
}  // namespace

int Screen::width() {
    const ScreenSystem* s = Sys();
    return s ? s->width : 1080;
}
int Screen::height() {
    const ScreenSystem* s = Sys();
    return s ? s->height : 1920;
}
void Screen::Size(int& width, int& height) {
    const ScreenSystem* s = Sys();
    width = s ? s->width : 1080;
    height = s ? s->height : 1920;
}
float Screen::dpi() {
    const ScreenSystem* s = Sys();
    return s ? s->dpi : 440.0f;
}
void Screen::SetResolution(int w, int h) {
    if (ScreenSystem* s = Sys()) s->SetResolution(w, h);
}

}  // namespace ash
