#pragma once
/// Reading enumeration members by name: designer files may write "axe" instead of 12.
/// The field binder finds ParseEnumName by argument-dependent lookup, so include this
/// header wherever a record or component with enumeration fields is described.

#include <string_view>

#include "core/vocabulary/Enums.h"

namespace ash {

/// Sets `out` to the member called `name` (exact, case-sensitive); false when there is none.
template <typename E>
    requires requires { EnumTraits<E>::count; }
bool ParseEnumName(std::string_view name, E& out) {
    if (auto v = EnumFromName<E>(name)) {
        out = *v;
        return true;
    }
    return false;
}

}  // namespace ash
