/*
 * Keeps a pallet's visible props in step with the remaining amount of its first output. Start
 * hides the surplus once, and GetResourceProcedure hides more as portions leave. Both compare
 * against the full child count of the folder, hidden props included, so the threshold stays the
 * same as the pallet empties.
 */
#include "producers/PalleteResourceProducer.h"

#include <algorithm>
#include <cmath>

#include "producers/ContainerOpening.h"
#include "producers/PropFolder.h"

namespace ash {

float PalleteResourceProducer::FirstRemain() {
    // A pallet without outputs counts as empty, which makes Start hide all its props.
    if (!SOData || SOData->itemsList.empty()) return 0.0f;
    return GetRemainResourceCount(SOData->itemsList.front().produceResourceType);
}

void PalleteResourceProducer::Start() {
    AbstractResourceProducer::Start();
    GameObject* folder = resourceItemsFolder.get();
    const int props = props::Count(folder);
    // the props beyond what is left (a restored pallet may have given some away)
    const float hidden = std::clamp(static_cast<float>(props) - FirstRemain(), 0.0f, static_cast<float>(props));
    // The fraction is dropped, so a partly used unit keeps its prop: 10 props with 7.5 left give
    // 2.5, and 2 are hidden. Without a folder the count is 0 and the loop never touches the null
    // pointer.
    const int k = static_cast<int>(hidden);
    for (int i = 0; i < k; ++i) folder->transform()->GetChild(i)->gameObject()->SetActive(false);
}

void PalleteResourceProducer::GetResourceProcedure(const ProduceResource& item, float canGive,
                                                   AbstractResourceCollector* collector) {
    GameObject* folder = resourceItemsFolder.get();
    const int times = static_cast<int>(std::ceil(canGive));
    // With 12 props, a portion of 2 hides nothing while 20 units remain, but two props once 11
    // remain.
    for (int i = 0; i < times; ++i)
        if (FirstRemain() < static_cast<float>(props::Count(folder))) props::HideFirstShown(folder);
}

void PalleteResourceProducer::ResourceIsEmpty() { Redraw(); }

void PalleteResourceProducer::SetHackedState(bool hacked) {
    isHacked = hacked;
    Redraw();
}

void PalleteResourceProducer::SetEnableState(bool enable, ILootContainer* childContainer) {
    isEnable = enable;
    SetEnable(enable);
}

void PalleteResourceProducer::Redraw() { opening::Redraw(*this, this, isHacked, isEnable, SOData.get(), this); }

void PalleteResourceProducer::DumpState(nlohmann::json& out) const {
    AbstractResourceProducer::DumpState(out);
    out["kind"] = TypeName();
    out["isHacked"] = isHacked;
    // This and isVisible repeat the fixed answers of IsInHackProcess and IsVisible.
    out["isInHackProcess"] = false;
    out["isContainerEnable"] = isEnable;
    out["isVisible"] = true;
    out["timer"] = nullptr;  // never opened by a tap
    out["propsShown"] = props::ShownCount(resourceItemsFolder.get());
}

}  // namespace ash
