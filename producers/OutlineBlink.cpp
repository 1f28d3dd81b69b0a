/*
 * Advances a list of outline fades by one frame, keeping each direction in its entry between
 * calls.
 */
#include "producers/OutlineBlink.h"

#include "platform/outline/Outlinable.h"

namespace ash {

void BlinkOutlines(std::vector<BlinkOutliner>& list, float deltaTime) {
    const float step = deltaTime * 4.0f;
    for (size_t i = 0; i < list.size();) {
        BlinkOutliner& b = list[i];
        Outlinable* o = b.outlinable.get();
        if (!o) {
            // The index stays put, since the next entry slides into this slot.
            list.erase(list.begin() + static_cast<long>(i));
            continue;
        }
        const Color c = o->color();
        // With step 0.2, alpha 0.11 becomes 0.088 but turns only next frame.
        const float a = c.a;  // read before this frame's change
        Color toward = c;
        toward.a = b.dir == 0 ? 0.0f : 1.0f;
        o->SetColor(Color::Lerp(c, toward, step));
        if (b.dir == 0 && a < 0.1f) b.dir = 1;
        else if (b.dir == 1 && a > 0.9f) b.dir = 0;
        ++i;
    }
}

}  // namespace ash
