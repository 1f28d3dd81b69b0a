#pragma once
/// The designer data of a survivor: base backpack capacity per resource type. Only the
/// first survivor's asset is consulted.

#include <string>
#include <vector>

#include "economy/CollectorPrefs.h"

namespace ash {

class CollectorSO {
public:
    static constexpr const char* kAssetKind = "CollectorSO";
    std::string name;

    std::vector<CollectorPrefs> levelCollectingList;

    template <class F>
    static void Describe(F& f) {
        f.Field("levelCollectingList", &CollectorSO::levelCollectingList);
    }

    /// The editor reset: an empty list.
    void SetDefaults() { levelCollectingList.clear(); }
};

}  // namespace ash
