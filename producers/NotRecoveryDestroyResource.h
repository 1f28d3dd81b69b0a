#pragma once
/// A one-time source whose props disappear one per portion; when it runs dry its scene
/// object is destroyed.

#include "platform/scene/GameObject.h"
#include "producers/AbstractResourceProducer.h"

namespace ash {

class NotRecoveryDestroyResource : public AbstractResourceProducer {
    ASH_COMPONENT(NotRecoveryDestroyResource)
public:
    NotRecoveryDestroyResource() = default;
    NotRecoveryDestroyResource(const NotRecoveryDestroyResource& o) : AbstractResourceProducer(o), resourceFolder(o.resourceFolder) {}

    /// The object whose children are the props.
    Ref<GameObject> resourceFolder;

    template <class F>
    static void Describe(F& f) {
        AbstractResourceProducer::Describe(f);
        f.Field("resourceFolder", &NotRecoveryDestroyResource::resourceFolder);
    }

    /// One prop hidden per portion, whatever its size.
    void GetResourceProcedure(const ProduceResource& item, float canGive, AbstractResourceCollector* collector) override;
    /// Switches off and destroys the scene object (at the end of the frame).
    void ResourceIsEmpty() override;

    void DumpState(nlohmann::json& out) const override;
};

}  // namespace ash
