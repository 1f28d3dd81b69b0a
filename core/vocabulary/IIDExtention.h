#pragma once
/// Anything with a persistent identifier. The identifier ties a scene object to its save
/// record; the identifier "0" marks an object that is not saved.

#include <string>

namespace ash {

class GameObject;
class Object;

class IIDExtention {
public:
    virtual ~IIDExtention() = default;
    /// 1.
    virtual void SetID(const std::string& id) = 0;
    /// 2.
    virtual std::string GetID() const = 0;
    /// 3. The scene object it sits on.
    virtual GameObject* GetGameObject() = 0;
    /// 4. The engine object itself (the component).
    virtual Object* GetObject() = 0;
};

}  // namespace ash
