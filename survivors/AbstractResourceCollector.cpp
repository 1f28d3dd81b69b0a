#include "survivors/AbstractResourceCollector.h"

namespace ash {

AbstractResourceCollector::AbstractResourceCollector(const AbstractResourceCollector& o)
    : MainRefs(o),
      SOData(o.SOData),
      isEnable(o.isEnable),
      isNeedSave(o.isNeedSave),
      collectorData(std::make_shared<CollectorData>(o.collectorData ? *o.collectorData : CollectorData{})),
      isBusy(o.isBusy),
      managerParams(nullptr) {}

}  // namespace ash
