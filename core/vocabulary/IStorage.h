#pragma once
/// Stock holders, and the two marker interfaces of the vocabulary.

#include <vector>

#include "core/vocabulary/CollectablesItemCount.h"

namespace ash {

class IStorage {
public:
    virtual ~IStorage() = default;
    /// 1. The stock list itself (not a copy).
    virtual std::vector<CollectablesItemCount>& GetItemsList() = 0;
};

/// Marker: a built craft item of such a class counts as one unit of its own type in the
/// storage that keeps that type.
class IStorageItem {
public:
    virtual ~IStorageItem() = default;
};

/// Marker without operations and without implementers.
class ICollectablesItem {
public:
    virtual ~ICollectablesItem() = default;
};

}  // namespace ash
