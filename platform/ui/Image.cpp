/*
 * Converts the two image enums to and from their text names. Matching is exact and case-sensitive,
 * and an unknown name returns false with `out` untouched, so a default the caller put there
 * survives.
 */
#include "platform/ui/Image.h"

namespace ash {

bool ParseEnumName(std::string_view name, ImageType& out) {
    if (name == "Simple") out = ImageType::Simple;
    else if (name == "Filled") out = ImageType::Filled;
    else return false;
    return true;
}

bool ParseEnumName(std::string_view name, FillMethod& out) {
    if (name == "Horizontal") out = FillMethod::Horizontal;
    else if (name == "Vertical") out = FillMethod::Vertical;
    else if (name == "Radial360") out = FillMethod::Radial360;
    else return false;
    return true;
}

std::string_view EnumName(ImageType t) { return t == ImageType::Filled ? "Filled" : "Simple"; }

std::string_view EnumName(FillMethod m) {
    switch (m) {
        case FillMethod::Horizontal: return "Horizontal";
        case FillMethod::Vertical: return "Vertical";
        case FillMethod::Radial360: return "Radial360";
    }
    // Reached only by a value outside the enum, which then reads as Horizontal.
    return "Horizontal";
}

}  // namespace ash
