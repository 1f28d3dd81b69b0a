#pragma once
// A scene file loaded into an engine of its own, reached by path and stepped by the test:
// what the file-based test worlds (the expedition level, the demo's screens) share.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "content/ActionRegistry.h"
#include "platform/loop/Engine.h"

namespace ash::test {

class LoadedLevel {
public:
    Engine& e() { return *engine; }
    GameObject* Go(const std::string& path) {
        GameObject* g = engine->scene().FindByPath(path);
        EXPECT_NE(g, nullptr) << path;
        return g;
    }
    template <class T>
    T* Get(const std::string& path) {
        GameObject* g = Go(path);
        return g ? g->GetComponent<T>() : nullptr;
    }
    void Step(double seconds) {
        engine->MakeCurrent();
        engine->RunFor(seconds);
    }
    /// Steps until `done` holds or `limit` simulated seconds pass; whether it held.
    bool StepUntil(const std::function<bool()>& done, double limit) {
        engine->MakeCurrent();
        const double end = engine->frameTime() + limit;
        while (!done() && engine->frameTime() < end) engine->Step();
        return done();
    }
    /// Runs a script action now; its error text ("" = done).
    std::string Act(const nlohmann::json& action) {
        engine->MakeCurrent();
        return ActionRegistry::Global().Run(action, *engine);
    }

    std::unique_ptr<Engine> engine;
};

}  // namespace ash::test
