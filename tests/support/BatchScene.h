#pragma once
// A test fixture base: an engine stepping one physics step (0.02 s) per frame, whose test
// creates its objects inside a scene batch, as a scene load does.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/loop/Engine.h"
#include "tests/support/LogClaims.h"

namespace ash::test {

class BatchScene : public ::testing::Test {
protected:
    explicit BatchScene(uint64_t seed = 0) : engine(Settings(seed)) {}

    static EngineSettings Settings(uint64_t seed) {
        EngineSettings s;
        s.frameTime = 0.02;
        s.fixedStep = 0.02;
        s.seed = seed;
        s.echoLog = false;
        return s;
    }

    Engine engine;
    Scene& scene() { return engine.scene(); }

    /// Creation steps, then one frame so that every first frame has run.
    void End() {
        scene().EndBatch();
        engine.Step();
    }
    /// Whether any log line contains `part`.
    bool Logged(const std::string& part) const {
        for (const auto& l : engine.log().lines())
            if (l.text.find(part) != std::string::npos) return true;
        return false;
    }
};

}  // namespace ash::test
