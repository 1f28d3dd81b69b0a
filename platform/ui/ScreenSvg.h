#pragma once
/// The screen picture: the screen trees drawn as an SVG document, so a designer can see
/// what the player would see at a moment. The game view behind the panels is a plain
/// backdrop with the scene's lines (route previews) projected through the main camera;
/// over it, in draw order: images as rectangles in their tint (filled images show their
/// fill), texts, buttons with their labels (greyed and dashed when they cannot be
/// pressed), sliders, toggles and floating panels at their screen positions; scroll
/// windows clip what lies outside them. Each drawn object carries its path in
/// `data-path`. Screen points (bottom-left origin) are flipped to SVG's top-left origin.

#include <string>

namespace ash {

class Engine;

/// The picture of the engine's screen (its ScreenSystem size), with a caption giving
/// `caption` (e.g. the simulated time) in the top-left corner when not empty.
std::string ScreenSvg(Engine& engine, const std::string& caption = "");

}  // namespace ash
