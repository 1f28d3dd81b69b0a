#pragma once
/// A one-time source that hides itself when it runs dry (the base behaviour) and records
/// its first output in its resource list for the save.

#include "producers/DataResourceProducer.h"

namespace ash {

class NotRecoveryHideResource : public DataResourceProducer {
    ASH_COMPONENT(NotRecoveryHideResource)
public:
    template <class F>
    static void Describe(F& f) {
        DataResourceProducer::Describe(f);
    }

    /// First frame: the producer set-up, then (type, maximum) of the first output is
    /// appended to resourcesList.
    void Start() override;
};

}  // namespace ash
