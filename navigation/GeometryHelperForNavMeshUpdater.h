#pragma once
/// Sits on a scene object whose shape can change (a building that is built or upgraded, a
/// path block that opens) and asks the scene's navigation mesh updater to refresh the
/// walkable area around it. Owners of such objects call UpdateGeometry after the change.
///
/// Only the call its owners make lives here so far; the collection of the object's
/// colliders and the refresh itself belong to the navigation mesh updater.

#include "platform/scene/Behaviour.h"

namespace ash {

class GeometryHelperForNavMeshUpdater : public Behaviour {
public:
    /// The object's geometry has changed: drop the sources it contributed and rebuild.
    /// @param[in] collectNewColliders  true when the object still has (new) geometry that
    ///                                 agents must walk around, false when it is gone
    virtual void UpdateGeometry(bool collectNewColliders) = 0;
};

}  // namespace ash
