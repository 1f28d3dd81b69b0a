#pragma once
/// A decoded picture: width × height pixels, 4 bytes each (red, green, blue, alpha), rows
/// from the top.

#include <cstdint>
#include <vector>

namespace ash {

struct Picture {
    int width = 0;   ///< pixels
    int height = 0;  ///< pixels
    std::vector<uint8_t> pixels;  ///< width × height × 4 bytes, RGBA
};

}  // namespace ash
