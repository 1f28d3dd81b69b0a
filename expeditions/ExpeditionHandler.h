#pragma once
/// The expedition's rules: how long an expedition of n survivors lasts (shortened by the
/// survivors' expedition skill) and what load it brings back. Its scene position is the
/// expedition destination the trucks drive to. One per engine
/// (`ExpeditionHandler::shared(...)`, registered with the start-up barrier in its creation
/// step).

#include <vector>

#include "core/MainRefs.h"
#include "core/SharedManager.h"
#include "core/vocabulary/CollectablesItemCount.h"

namespace ash {

class AbstractTransport;
class AbstractResourceProducer;
class GameObject;
class HumanCraft;

class ExpeditionHandler : public MainRefs, public SharedManager<ExpeditionHandler> {
    ASH_COMPONENT(ExpeditionHandler)
public:
    float expeditionTimePerPerson = 0.0f;  ///< seconds per survivor; designer-set
    float fuelToPersSpendCount = 0.0f;     ///< fuel per survivor, units; designer-set
    Ref<HumanCraft> humanCraft;            ///< the survivor item (type human), found on first use

    template <class F>
    static void Describe(F& f) {
        f.Field("expeditionTimePerPerson", &ExpeditionHandler::expeditionTimePerPerson);
        f.Field("fuelToPersSpendCount", &ExpeditionHandler::fuelToPersSpendCount);
    }

    void Awake() override;
    void OnDestroy() override;

    /// defaultTime − (defaultTime ÷ levelCount) × expedition skill, in 32-bit floats, with
    /// "levelCount" from the survivor item's designer data. Without the survivor item or
    /// with no positive "levelCount" the time stays as it is (logged).
    /// @param[in] defaultTime  seconds
    float CalculateTime(float defaultTime);
    /// CalculateTime(expeditionTimePerPerson × collectorsCount), seconds.
    float CalculateExpeditionTime(int collectorsCount);
    /// One entry per output of the expedition load template's data, in its order: the
    /// output's type with maxProduceCount × collectorsCount. Empty (logged) without a template.
    std::vector<CollectablesItemCount> CalculateResources(int collectorsCount);
    /// Puts a new load (a copy of the expedition load template) under the node
    /// "ResourceProducerPoint" of the truck's first child, holding CalculateResources for
    /// the truck's passengers; it starts disabled. @return the load, or none (logged)
    AbstractResourceProducer* GenerateResources(AbstractTransport* transport);

    /// The destination the trucks drive to (this object's position).
    Vector3 ExpeditionPoint() const;

    void DumpState(nlohmann::json& out) const override;

private:
    HumanCraft* HumanItem();
    /// The load template's producer, or none (logged).
    AbstractResourceProducer* LoadTemplate(const char* caller) const;
};

}  // namespace ash
