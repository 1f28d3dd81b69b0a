#pragma once
/// A scene with the ad bridge on its own object and, when the settings ask for one, the
/// stand-in Android side; helpers to run to a time and read the recorded calls.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ads/NBSDKManager.h"
#include "platform/android/AndroidSide.h"
#include "platform/loop/Engine.h"

namespace ash::test {

/// A configuration read from a JSON text as a fetched body is read.
inline AdsTime ConfigFrom(const std::string& body) {
    AdsTime t;
    std::string err;
    std::vector<std::string> notes;
    AdsTime::Parse(body, t, err, notes);
    return t;
}

struct BridgeWorld {
    std::unique_ptr<Engine> engine;
    NBSDKManager* bridge = nullptr;

    /// `settings` become the scene settings before the bridge is made (its creation step
    /// reads "adsConfigUrl", "android" and "web").
    explicit BridgeWorld(const nlohmann::json& settings) {
        engine = std::make_unique<Engine>();
        engine->MakeCurrent();
        engine->scene().settings() = settings;
        bridge = engine->scene().CreateObject("NBSDKManager")->AddComponent<NBSDKManager>();
    }
    /// A stand-in Android side answering every format with `answer` after `delay` seconds.
    static nlohmann::json Android(const std::string& answer = "fill", double delay = 0.5) {
        nlohmann::json f{{"answer", answer}, {"delay", delay}};
        return {{"network", {{"reward", f}, {"interstitial", f}, {"fullVideo", f}, {"banner", f}, {"feed", f}}}};
    }
    AndroidSide* side() const { return engine->FindSystem<AndroidSide>(); }

    /// Frames until simulated time `t` (the last frame is cut to land on it).
    void RunUntil(double t) {
        const double dt = engine->settings().frameTime;
        while (engine->frameTime() + 1e-9 < t) engine->Step(std::min(dt, t - engine->frameTime()));
    }
    /// Frames until `done` or `frames` frames have passed.
    template <class F>
    void RunFrames(int frames, F done) {
        for (int i = 0; i < frames && !done(); ++i) engine->Step();
    }

    /// The recorded calls of one method (all when empty), with their times.
    std::vector<AndroidCall> Calls(const std::string& method = "") const {
        std::vector<AndroidCall> out;
        if (AndroidSide* s = side())
            for (const auto& c : s->calls())
                if (method.empty() || c.method == method) out.push_back(c);
        return out;
    }
    std::vector<double> CallTimes(const std::string& method) const {
        std::vector<double> t;
        for (const auto& c : Calls(method)) t.push_back(c.time);
        return t;
    }
    /// Every log line, one a line (for failure messages).
    std::string LogText() const {
        std::string out;
        for (const auto& l : engine->log().lines()) out += l.text + "\n";
        return out;
    }
    bool LogHas(const std::string& text) const {
        for (const auto& l : engine->log().lines())
            if (l.text.find(text) != std::string::npos) return true;
        return false;
    }
};

}  // namespace ash::test
