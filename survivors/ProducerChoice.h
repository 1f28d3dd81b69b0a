#pragma once
/// Which producer a survivor fetches a resource type from. Of the producers that can give
/// the type (in scene order), a survivor that fills a storage, or whose destination is the
/// storage keeping the type, leaves out the first storage (it never fetches from the
/// storage it fills). The rest are ordered by designer priority, highest first (equal
/// ones keep their order); producers reserved by another survivor are passed over, and
/// the first free one sets the priority that counts: only producers of that priority are
/// kept, and none below 0. Of those the nearest (straight line; the first of equals) wins.

#include <vector>

#include "core/vocabulary/Enums.h"

namespace ash {

class AbstractResourceCollector;
class AbstractResourceProducer;
class Main;

/// Whether the survivor must leave the storage out of its choice: it fills a storage (an
/// assignment without a task) or its destination (`craftItemPoint`) keeps `type`.
bool MustSkipStorage(const AbstractResourceCollector& survivor, Main* main, ResourceType type);

/// The producer the survivor walks to for `type`, or none.
/// @param[in] producers  the producers that may give `type`, in scene order; those not in the scene
///                       (ProducerRegistry::InScene) are passed over (ProducerRegistry::RegisteredFor)
/// @param[in] main       the game context (the storage keeping a type); may be none
AbstractResourceProducer* ChooseProducer(const AbstractResourceCollector& survivor, ResourceType type,
                                         const std::vector<AbstractResourceProducer*>& producers, Main* main);

}  // namespace ash
