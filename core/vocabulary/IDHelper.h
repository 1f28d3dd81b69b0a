#pragma once
/// A scene behaviour that only carries a persistent identifier, for saved objects that
/// need nothing else.

#include <string>

#include "core/vocabulary/IIDExtention.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"

namespace ash {

class IDHelper : public Behaviour, public IIDExtention {
    ASH_COMPONENT(IDHelper)
public:
    std::string id;

    template <class F>
    static void Describe(F& f) {
        f.Field("id", &IDHelper::id);
    }

    void SetID(const std::string& value) override { id = value; }
    std::string GetID() const override { return id; }
    GameObject* GetGameObject() override { return gameObject(); }
    Object* GetObject() override { return this; }
};

/// A scene behaviour without fields or operations of its own.
class IDManager : public Behaviour {
    ASH_COMPONENT(IDManager)
};

}  // namespace ash
