/*
 * Lets callers read, add to and set float amounts per resource type through an abstract interface
 * that holds no state itself.
 */
#pragma once
/// An airdrop crate's content. Operations in slot order.

#include "core/vocabulary/Enums.h"

namespace ash {

// A forward declaration is enough for a returned pointer; code that dereferences it needs the full
// type.
class Transform;

class IAirdropExtension {
public:
    // Deleting an implementer through this interface runs its own destructor.
    virtual ~IAirdropExtension() = default;
    /// 1.
    virtual void SetParameters() = 0;
    /// 2. Its transform.
    virtual Transform* GetTransform() = 0;
    /// 3. Units.
    virtual float GetMaxResourceCount(ResourceType type) = 0;
    /// 4.
    virtual float GetRemainResourceCount(ResourceType type) = 0;
    /// 5.
    virtual float GetResourceCount(ResourceType type) = 0;
    /// 6.
    virtual void AddResourceCount(ResourceType type, float count) = 0;
    /// 7.
    virtual void SetResourceCount(ResourceType type, float count) = 0;
    /// 8.
    virtual void SetSound(bool playSound) = 0;
};

}  // namespace ash
