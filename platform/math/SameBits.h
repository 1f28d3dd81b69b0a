#pragma once
/// Bit-for-bit comparison of plain values (floats, vectors, quaternions): what a kept
/// answer compares its inputs with, since the same bits give the same result. A -0 is not
/// a 0 here, and a NaN equals the same NaN.

#include <cstring>
#include <type_traits>

namespace ash {

template <class T>
bool SameBits(const T& a, const T& b) {
    static_assert(std::is_trivially_copyable_v<T>);
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace ash
