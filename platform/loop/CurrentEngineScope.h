#pragma once
/// Makes an engine the current one for a scope (script actions, scene loading: code that
/// runs outside the engine's own frame) and gives the previous one back at its end, also
/// when the scope is left by an exception. With no previous engine, `e` stays current.

#include "platform/loop/Engine.h"

namespace ash {

class CurrentEngineScope {
public:
    explicit CurrentEngineScope(Engine& e) : prev_(Engine::Current()) { e.MakeCurrent(); }
    ~CurrentEngineScope() {
        if (prev_) prev_->MakeCurrent();
    }
    CurrentEngineScope(const CurrentEngineScope&) = delete;
    CurrentEngineScope& operator=(const CurrentEngineScope&) = delete;

private:
    Engine* prev_;
};

}  // namespace ash
