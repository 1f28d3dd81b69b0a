// World poses and chain stamps are kept from read to read; whatever order changes, new
// parents and reads come in, a read gives what working the pose out afresh through the
// parent chain gives, and a chain stamp moves exactly when something on its chain changed.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "platform/loop/Engine.h"
#include "platform/scene/GameObject.h"

namespace ash {
namespace {

Quaternion FreshRotation(const Transform* t) {
    return t->parent() ? (FreshRotation(t->parent()) * t->localRotation()).Normalized() : t->localRotation();
}

Vector3 FreshPosition(const Transform* t) {
    return t->parent() ? t->parent()->TransformPoint(t->localPosition()) : t->localPosition();
}

TEST(TransformPoseCache, ReadsMatchFreshPosesThroughAnyMixOfChangesAndReads) {
    Engine e;
    // two roots, each with a binary tree below it four levels deep
    std::vector<Transform*> ts;
    for (int i = 0; i < 30; ++i) {
        Transform* parent = i < 2 ? nullptr : ts[static_cast<size_t>(i / 2 - 1)];
        ts.push_back(e.scene().CreateObject("T" + std::to_string(i), parent)->transform());
    }
    std::vector<uint64_t> seen(ts.size());
    std::vector<bool> changed(ts.size(), false);  // since `seen` was read
    for (size_t i = 0; i < ts.size(); ++i) seen[i] = ts[i]->chainStamp();
    // a change to `t` changes the chain of `t` and of everything below it
    auto changedBelow = [&](const Transform* t) {
        for (size_t i = 0; i < ts.size(); ++i)
            if (ts[i]->IsChildOf(t)) changed[i] = true;
    };

    std::mt19937 rng(20261225);
    auto below = [&](uint32_t n) { return static_cast<size_t>(rng() % n); };
    auto coord = [&] { return std::uniform_real_distribution<float>(-4.0f, 4.0f)(rng); };
    for (int op = 0; op < 4000; ++op) {
        Transform* t = ts[below(static_cast<uint32_t>(ts.size()))];
        const size_t kind = below(10);
        SCOPED_TRACE("operation " + std::to_string(op) + " on " + t->gameObject()->name());
        if (kind < 4) {
            // runs of changes to one transform with no reads between them are common
            for (int k = 0, n = 1 + static_cast<int>(below(3)); k < n; ++k) {
                switch (below(5)) {
                    case 0: t->SetLocalPosition({coord(), coord(), coord()}); break;
                    case 1: t->SetLocalRotation(Quaternion::Euler(coord() * 40, coord() * 40, coord() * 40)); break;
                    case 2: t->SetLocalScale({1 + coord() * 0.2f, 1 + coord() * 0.2f, 1 + coord() * 0.2f}); break;
                    case 3: t->SetPosition({coord(), coord(), coord()}); break;
                    default: t->SetRotation(Quaternion::Euler(0, coord() * 40, 0)); break;
                }
            }
            changedBelow(t);
        } else if (kind < 5) {
            Transform* to = below(4) == 0 ? nullptr : ts[below(static_cast<uint32_t>(ts.size()))];
            if (to == t->parent() || (to && to->IsChildOf(t))) continue;  // no change, or a cycle
            t->SetParent(to, below(2) == 0);
            changedBelow(t);
        } else if (kind < 7) {
            // a pose read only (it works out the chain stamps up the chain)
            (void)t->position();
        } else {
            const size_t i = static_cast<size_t>(std::find(ts.begin(), ts.end(), t) - ts.begin());
            const uint64_t now = t->chainStamp();
            ASSERT_EQ(now != seen[i], changed[i]) << "the chain stamp moved without a change, or missed one";
            seen[i] = now;
            changed[i] = false;
            ASSERT_EQ(t->position(), FreshPosition(t));
            ASSERT_EQ(t->rotation(), FreshRotation(t));
        }
    }
}

}  // namespace
}  // namespace ash
