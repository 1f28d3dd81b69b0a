#pragma once
/// Scene queries and world settings of the current engine's physics world.
///
/// Layers are 0–31 (GameObject::layer); a layer mask is a 32-bit set with bit n for layer
/// n. Queries see colliders as they stood at the last sync: the world takes the scene's
/// transforms before each physics step and before the first query of each frame (and
/// whenever Physics::SyncTransforms is called).

#include <cstdint>
#include <initializer_list>
#include <limits>
#include <vector>

#include "platform/math/Math.h"
#include "platform/physics/Ray.h"

namespace ash {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

/// Whether a query reports trigger colliders.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

struct RaycastHit {
    Vector3 point;        ///< world point where the ray meets the collider
    Vector3 normal;       ///< world surface normal there (unit)
    float distance = 0;   ///< from the ray origin, world units
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;  ///< the collider's object
    Transform* transform = nullptr;    ///< the collider's transform
    Rigidbody* rigidbody = nullptr;    ///< the body the collider moves with, if any
};

struct LayerMask {
    /// The mask holding exactly these layers (values outside 0–31 are ignored).
    static uint32_t Of(std::initializer_list<int> layers) {
        uint32_t m = 0;
        for (int l : layers)
            if (l >= 0 && l < 32) m |= 1u << l;
        return m;
    }
    /// Every layer but these.
    static uint32_t AllExcept(std::initializer_list<int> layers) { return ~Of(layers); }
    static bool Contains(uint32_t mask, int layer) { return layer >= 0 && layer < 32 && (mask & (1u << layer)) != 0; }
};

struct Physics {
    static constexpr uint32_t IgnoreRaycastLayer = 1u << 2;
    /// What a query uses when no mask is given: everything but layer 2 ("Ignore Raycast").
    static constexpr uint32_t DefaultRaycastLayers = ~IgnoreRaycastLayer;
    static constexpr uint32_t AllLayers = ~0u;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    /// True when the ray from `origin` along `direction` (any length, not zero) meets an
    /// enabled collider of a layer in `layerMask` within `maxDistance` world units. A ray
    /// that starts inside a collider does not hit that collider.
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = Infinity,
                        uint32_t layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// As above; `hitInfo` gets the nearest hit.
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hitInfo,
                        float maxDistance = Infinity, uint32_t layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Ray& ray, RaycastHit& hitInfo, float maxDistance = Infinity,
                        uint32_t layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// Every collider the ray meets (one hit per collider, its nearest), nearest first.
    static std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                              float maxDistance = Infinity,
                                              uint32_t layerMask = DefaultRaycastLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = Infinity,
                                              uint32_t layerMask = DefaultRaycastLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    /// World gravity, metres per second squared (default (0, -9.81, 0)).
    static Vector3 gravity();
    static void SetGravity(const Vector3& g);
    /// Whether queries report triggers when asked with UseGlobal (default true).
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool on);
    /// Takes the scene's transforms and collider settings into the world now.
    static void SyncTransforms();
};

}  // namespace ash
