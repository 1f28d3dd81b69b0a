#pragma once
/// An image as the headless game sees it: the name of the sprite the designer picked.
/// Panels hand it to the UI seam as is; the empty name is no image.

#include <string>

namespace ash {

using Sprite = std::string;

}  // namespace ash
