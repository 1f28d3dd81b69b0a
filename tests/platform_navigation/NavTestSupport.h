#pragma once
// A small world for the navigation tests: ground and wall boxes, a surface, agents.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/loop/Engine.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshBuilder.h"
#include "platform/navigation/NavMeshModifier.h"
#include "platform/navigation/NavMeshObstacle.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/navigation/NavMeshSystem.h"
#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace ash::test {

struct NavWorld {
    std::unique_ptr<Engine> engine;

    explicit NavWorld(uint64_t seed = 1) {
        EngineSettings s;
        s.seed = seed;
        s.frameTime = 1.0 / 30.0;
        engine = std::make_unique<Engine>(s);
    }

    Scene& scene() { return engine->scene(); }
    NavMeshSystem& nav() { return engine->GetSystem<NavMeshSystem>(); }

    GameObject* Box(const std::string& name, const Vector3& center, const Vector3& size, int layer = 0,
                    Transform* parent = nullptr) {
        GameObject* go = scene().CreateObject(name, parent);
        go->SetLayer(layer);
        go->transform()->SetPosition(center);
        go->AddComponent<BoxCollider>()->size = size;
        return go;
    }
    /// A flat ground of `w` x `d` metres whose top is at y = 0, centred on the origin.
    GameObject* Ground(float w = 40, float d = 40) { return Box("Ground", {0, -0.5f, 0}, {w, 1, d}); }
    /// A wall 3 m high and 1 m thick along z, from z0 to z1, at x.
    GameObject* WallAlongZ(const std::string& name, float x, float z0, float z1) {
        return Box(name, {x, 1.5f, (z0 + z1) * 0.5f}, {1, 3, z1 - z0});
    }
    NavMeshSurface* Surface() {
        GameObject* go = scene().CreateObject("NavSurface");
        return go->AddComponent<NavMeshSurface>();
    }
    NavMeshAgent* Agent(const std::string& name, const Vector3& at, float speed = 3.5f) {
        GameObject* go = scene().CreateObject(name);
        go->transform()->SetPosition(at);
        auto* a = go->AddComponent<NavMeshAgent>();
        a->speed = speed;
        return a;
    }
    /// Frames until `done` says so or `seconds` have passed; the simulated seconds it took.
    template <class F>
    double RunUntil(F done, double seconds) {
        double start = engine->time();
        while (engine->time() - start < seconds) {
            engine->Step();
            if (done()) break;
        }
        return engine->time() - start;
    }
    bool Logged(const std::string& part) const {
        for (const auto& l : engine->log().lines())
            if (l.text.find(part) != std::string::npos) return true;
        return false;
    }
};

inline float Flat(const Vector3& a, const Vector3& b) {
    float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

}  // namespace ash::test
