#pragma once
/// One output of a resource producer: what it gives, the largest portion per take, the
/// total it holds, the time per portion and how close a survivor stands.

#include <memory>

#include "core/vocabulary/EnumParse.h"
#include "core/vocabulary/NeedResource.h"

namespace ash {

class ProduceResource {
public:
    /// The tool condition, or none. Shared between an entry and its clones.
    std::shared_ptr<NeedResource> needResource;
    ResourceType produceResourceType = ResourceType::none;
    float produceCount = 0.0f;     ///< units per take
    float maxProduceCount = 0.0f;  ///< units held in total
    float produceTime = 0.0f;      ///< seconds per portion
    float stopDistance = 0.0f;     ///< metres from the producer

    /// A field-by-field copy that shares `needResource` with this entry.
    ProduceResource Clone() const { return *this; }

    template <class F>
    static void Describe(F& f) {
        f.Field("needResource", &ProduceResource::needResource);
        f.Field("produceResourceType", &ProduceResource::produceResourceType);
        f.Field("produceCount", &ProduceResource::produceCount);
        f.Field("maxProduceCount", &ProduceResource::maxProduceCount);
        f.Field("produceTime", &ProduceResource::produceTime);
        f.Field("stopDistance", &ProduceResource::stopDistance);
    }
};

}  // namespace ash
