#pragma once
/// A craft item type and a level: rows of the level carry-over table and of the debug
/// settings.

#include "core/vocabulary/EnumParse.h"

namespace ash {

class DebugData {
public:
    ResourceType type = ResourceType::none;
    int level = 1;

    template <class F>
    static void Describe(F& f) {
        f.Field("type", &DebugData::type);
        f.Field("level", &DebugData::level);
    }
};

}  // namespace ash
