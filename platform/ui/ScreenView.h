#pragma once
/// Reads the screen the way the player sees it: the screen trees (objects below a Canvas)
/// in draw order, the box each object covers, what lies inside scroll windows, which
/// control a finger at a point would reach, and a description of everything shown (for
/// the dump, tests and the screen picture).

#include <functional>
#include <nlohmann/json.hpp>
#include <vector>

#include "platform/ui/ScreenBox.h"

namespace ash {

class GameObject;
class Scene;
class Selectable;

/// The box `go` covers on the screen: its position is its pivot's place; its size is its
/// ScreenRect (or default) size times its world scale. A Canvas covers the whole screen.
ScreenBox ScreenBoxOf(const GameObject& go);

/// The object is in a screen tree (it or a parent carries a Canvas).
bool IsOnScreenTree(const GameObject& go);

/// The shown canvases that are not inside another, in draw order: by sorting order, then
/// creation order.
std::vector<GameObject*> ScreenRoots(const Scene& scene);

/// One shown object of a screen tree, as the walk meets it.
struct ScreenItem {
    GameObject* object = nullptr;
    int depth = 0;          ///< 0 for a canvas
    ScreenBox box;          ///< what it covers
    ScreenBox window;       ///< the scroll window it is seen through (the screen when none)
    bool inView = true;     ///< some of it lies inside that window
};

/// Every shown object of every screen tree in draw order (a parent before its children,
/// later siblings above earlier ones).
void WalkScreen(const Scene& scene, const std::function<void(const ScreenItem&)>& visit);

/// What a finger at `point` reaches: the topmost shown raycast target (an image that is a
/// raycast target, or a control) under the point and inside its scroll window, and the
/// first control on it or above it in its tree (none when it sits on a plain panel).
struct ScreenHit {
    GameObject* object = nullptr;
    Selectable* control = nullptr;
    ScreenBox controlBox;
};
ScreenHit HitTest(const Scene& scene, const Vector2& point);

/// Shown root objects that carry widgets (texts, images, controls, panels) but stand on
/// no canvas, so nothing of them is on the screen; in root order.
std::vector<GameObject*> OffCanvasRoots(const Scene& scene);

/// {"width", "height", "canvases": [NODE…], "offCanvas": [paths]} where NODE is
/// {"name", "path", "box": [x, y, w, h], "inView"?: false, and what it shows: "panel",
///  "text", "image", "button", "slider", "toggle", "layout", "scroll", "follows";
///  "children": [NODE…]}. "offCanvas" lists shown root objects that carry widgets but are
/// on no canvas (so nothing of them is on the screen).
nlohmann::json DescribeScreen(const Scene& scene, int screenWidth, int screenHeight);

}  // namespace ash
