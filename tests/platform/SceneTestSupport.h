/*
 * Provides a behaviour that writes down the engine callbacks it receives. Each Recorder appends to
 * a CallLog owned by the test, so several recorders can share one log and their entries show the
 * order across objects.
 */
#pragma once
#include <string>
#include <vector>

#include "platform/loop/Engine.h"

namespace ash::test {

/// Records the engine calls it gets, as "name:call".
struct CallLog {
    std::vector<std::string> calls;
    void Add(const std::string& who, const char* what) { calls.push_back(who + ":" + what); }
    size_t Count(const std::string& entry) const {
        size_t n = 0;
        for (const auto& c : calls) n += c == entry;
        return n;
    }
    // Gives the first position of the entry, or -1 when it is absent, which lies below every real
    // index.
    long IndexOf(const std::string& entry) const {
        for (size_t i = 0; i < calls.size(); ++i)
            if (calls[i] == entry) return static_cast<long>(i);
        return -1;
    }
};

class Recorder : public Behaviour {
    ASH_COMPONENT(Recorder)
    CallLog* log = nullptr;
    std::string who;
    // log is used without a null check and Awake can run inside AddComponent, so log and who must
    // be set before the component is added.
    void Awake() override { log->Add(who, "Awake"); }
    void OnEnable() override { log->Add(who, "OnEnable"); }
    void Start() override { log->Add(who, "Start"); }
    void Update() override { log->Add(who, "Update"); }
    void FixedUpdate() override { log->Add(who, "FixedUpdate"); }
    void OnDisable() override { log->Add(who, "OnDisable"); }
    void OnDestroy() override { log->Add(who, "OnDestroy"); }
    void OnApplicationFocus(bool f) override { log->Add(who, f ? "Focus" : "Unfocus"); }
    void OnApplicationQuit() override { log->Add(who, "Quit"); }
    bool CallMethod(std::string_view name) override {
        if (name == "Ping") {
            log->Add(who, "Ping");
            return true;
        }
        return false;
    }
};

}  // namespace ash::test
