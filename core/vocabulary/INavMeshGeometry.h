#pragma once
/// A scene object's share of the walkable area: its owner says when the object's shape
/// has changed, and the navigation mesh is refreshed around it. Lets buildings and loot
/// containers ask for a refresh without knowing the navigation mesh updater.

namespace ash {

class INavMeshGeometry {
public:
    virtual ~INavMeshGeometry() = default;
    /// The object's geometry has changed: the walkable area around it is rebuilt.
    /// @param[in] collectNewColliders  true when the object still has (new) geometry that
    ///                                 agents must walk around, false when it is gone
    virtual void UpdateGeometry(bool collectNewColliders) = 0;
};

}  // namespace ash
