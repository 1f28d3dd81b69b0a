/*
 * Collects build sources by a surface's own settings, builds mesh data from them and keeps that
 * data live while the surface is enabled. Modifiers become markups first, the builder applies them
 * while collecting, and sources on agents or obstacles are dropped afterwards. Bounds are worked
 * out last, since outside volume mode they depend on the remaining sources. The held data and its
 * registration id are separate state: data can be held without being live, and the old
 * registration is removed before new data is added.
 */
#include "platform/navigation/NavMeshSurface.h"

#include <algorithm>

#include "platform/loop/Engine.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshBuilder.h"
#include "platform/navigation/NavMeshModifier.h"
#include "platform/navigation/NavMeshObstacle.h"
#include "platform/navigation/NavMeshSystem.h"
#include "platform/scene/GameObject.h"

namespace ash {

// Matching is exact, including case; on an unknown name `out` keeps its value.
bool ParseEnumName(std::string_view text, CollectObjects& out) {
    if (text == "All") out = CollectObjects::All;
    else if (text == "Volume") out = CollectObjects::Volume;
    else if (text == "Children") out = CollectObjects::Children;
    else return false;
    return true;
}

bool ParseEnumName(std::string_view text, NavMeshCollectGeometry& out) {
    if (text == "RenderMeshes") out = NavMeshCollectGeometry::RenderMeshes;
    else if (text == "PhysicsColliders") out = NavMeshCollectGeometry::PhysicsColliders;
    else return false;
    return true;
}

// The data, registration id and building flag are left at their defaults; a copied id would let
// the copy remove the original's registration. A setting added to the class must be added here
// too, or copies silently get its default.
NavMeshSurface::NavMeshSurface(const NavMeshSurface& o)
    : Behaviour(o),
      agentTypeID(o.agentTypeID),
      agentRadius(o.agentRadius),
      agentHeight(o.agentHeight),
      agentSlope(o.agentSlope),
      agentClimb(o.agentClimb),
      minRegionArea(o.minRegionArea),
      overrideVoxelSize(o.overrideVoxelSize),
      voxelSize(o.voxelSize),
      overrideTileSize(o.overrideTileSize),
      tileSize(o.tileSize),
      collectObjects(o.collectObjects),
      size(o.size),
      center(o.center),
      layerMask(o.layerMask),
      useGeometry(o.useGeometry),
      defaultArea(o.defaultArea),
      ignoreNavMeshAgent(o.ignoreNavMeshAgent),
      ignoreNavMeshObstacle(o.ignoreNavMeshObstacle),
      bakeOnEnable(o.bakeOnEnable) {}

NavMeshSurface::~NavMeshSurface() = default;

NavMeshBuildSettings NavMeshSurface::GetBuildSettings() const {
    NavMeshBuildSettings s;
    s.agentTypeID = agentTypeID;
    // Negative radius and climb become 0 and the height is at least 0.01; the slope and the other
    // values pass through unchecked.
    s.agentRadius = std::max(0.0f, agentRadius);
    s.agentHeight = std::max(0.01f, agentHeight);
    s.agentSlope = agentSlope;
    s.agentClimb = std::max(0.0f, agentClimb);
    s.minRegionArea = minRegionArea;
    s.overrideVoxelSize = overrideVoxelSize;
    s.voxelSize = voxelSize;
    s.overrideTileSize = overrideTileSize;
    s.tileSize = tileSize;
    return s;
}

std::vector<NavMeshBuildMarkup> NavMeshSurface::CollectMarkups() const {
    std::vector<NavMeshModifier*> mods;
    if (collectObjects == CollectObjects::Children) mods = gameObject()->GetComponentsInChildren<NavMeshModifier>();
    else mods = NavMeshModifier::activeModifiers();
    std::vector<NavMeshBuildMarkup> out;
    for (NavMeshModifier* m : mods) {
        // The modifier's own layer counts, not the layers of the objects below it: on a layer
        // outside the mask it has no effect, even on children that are collected.
        if (!(static_cast<uint32_t>(layerMask) & (1u << m->gameObject()->layer()))) continue;
        if (!m->AffectsAgentType(agentTypeID)) continue;
        NavMeshBuildMarkup mk;
        mk.root = m->transform();
        mk.overrideArea = m->overrideArea;
        mk.area = m->area;
        mk.ignoreFromBuild = m->ignoreFromBuild;
        out.push_back(mk);
    }
    return out;
}

std::vector<NavMeshBuildSource> NavMeshSurface::CollectSources() const {
    std::vector<NavMeshBuildSource> sources;
    std::vector<NavMeshBuildMarkup> markups = CollectMarkups();
    switch (collectObjects) {
        case CollectObjects::All:
            NavMeshBuilder::CollectSources(static_cast<Transform*>(nullptr), layerMask, useGeometry, defaultArea, markups, sources);
            break;
        case CollectObjects::Children:
            NavMeshBuilder::CollectSources(transform(), layerMask, useGeometry, defaultArea, markups, sources);
            break;
        case CollectObjects::Volume:
            // The empty list is enough here, because in volume mode the bounds come from the
            // transform and never from the sources.
            NavMeshBuilder::CollectSources(CalculateWorldBounds({}), layerMask, useGeometry, defaultArea, markups, sources);
            break;
    }
    RemoveIgnoredSources(sources);
    return sources;
}

void NavMeshSurface::RemoveIgnoredSources(std::vector<NavMeshBuildSource>& sources) const {
    // Looks only at the source's own object, not its parents. A source without a component or
    // object counts as carrying neither and is kept.
    auto carries = [](const NavMeshBuildSource& s, bool agent) {
        Component* c = s.component.get();
        if (!c || !c->gameObject()) return false;
        return agent ? c->gameObject()->GetComponent<NavMeshAgent>() != nullptr
                     : c->gameObject()->GetComponent<NavMeshObstacle>() != nullptr;
    };
    if (ignoreNavMeshAgent)
        sources.erase(std::remove_if(sources.begin(), sources.end(), [&](const auto& s) { return carries(s, true); }),
                      sources.end());
    if (ignoreNavMeshObstacle)
        sources.erase(std::remove_if(sources.begin(), sources.end(), [&](const auto& s) { return carries(s, false); }),
                      sources.end());
}

Bounds NavMeshSurface::CalculateWorldBounds(const std::vector<NavMeshBuildSource>& sources) const {
    if (collectObjects == CollectObjects::Volume) {
        // the volume box, turned with the surface's object
        const Transform* t = transform();
        Vector3 h = size * 0.5f;
        // Starts as a point at the volume's centre and grows over the eight corners, so the result
        // is the axis-aligned box around the turned volume. At unit scale, a 10 by 10 by 10 volume
        // turned 45 degrees about y covers about 14.1 in x and z.
        Bounds b(t->TransformPoint(center), Vector3::zero());
        for (int i = 0; i < 8; ++i) {
            // The three bits of i pick the signs: i = 5 gives (+h.x, -h.y, +h.z).
            Vector3 corner((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
            b.Encapsulate(t->TransformPoint(center + corner));
        }
        return b;
    }
    bool any = false;
    Bounds b;
    for (const NavMeshBuildSource& s : sources) {
        Bounds sb = s.WorldBounds();
        // The first box replaces the default one; encapsulating it instead would pull the default
        // box into the result.
        if (!any) b = sb;
        else b.Encapsulate(sb);
        any = true;
    }
    if (!any) return Bounds();
    // a little room so that faces lying on the box are not cut off
    b.extents += Vector3(0.1f, 0.1f, 0.1f);
    return b;
}

const std::shared_ptr<NavMeshData>& NavMeshSurface::navMeshData() const {
    // Reading the data may run the whole first bake, hence the const_cast. The flag stops a read
    // made during that bake from starting another, and since a bake stores data even when it logs
    // errors, it isn't repeated on the next read.
    if (!data_ && bakeOnEnable && !building_ && isActiveAndEnabled()) const_cast<NavMeshSurface*>(this)->BuildNavMesh();
    return data_;
}

void NavMeshSurface::BuildNavMesh() {
    // A nested call returns at once and leaves the outer build to finish.
    if (building_) return;
    building_ = true;
    std::vector<NavMeshBuildSource> sources = CollectSources();
    Bounds bounds = CalculateWorldBounds(sources);
    auto data = std::make_shared<NavMeshData>(agentTypeID);
    data->name = gameObject() ? gameObject()->name() : std::string();
    // The result is ignored: errors are logged, and the new data replaces the old one either way.
    NavMeshBuilder::UpdateNavMeshData(*data, GetBuildSettings(), sources, bounds);
    SetNavMeshData(std::move(data));
    building_ = false;
}

std::shared_ptr<AsyncOperation> NavMeshSurface::UpdateNavMesh(const std::shared_ptr<NavMeshData>& data) {
    std::vector<NavMeshBuildSource> sources = CollectSources();
    // Works on the data passed in and leaves the surface's own pointer alone. The bounds come from
    // the same filtered sources that are built.
    return NavMeshBuilder::UpdateNavMeshDataAsync(data, GetBuildSettings(), sources, CalculateWorldBounds(sources));
}

void NavMeshSurface::SetNavMeshData(std::shared_ptr<NavMeshData> data) {
    // Must come first: while the old id is set, AddData returns early and the new data would not
    // go live.
    RemoveData();
    data_ = std::move(data);
    if (isActiveAndEnabled()) AddData();
}

void NavMeshSurface::AddData() {
    // Id 0 means not registered, so repeated calls add the data only once.
    if (instanceId_ || !data_) return;
    instanceId_ = engine().GetSystem<NavMeshSystem>().AddData(data_);
}

void NavMeshSurface::RemoveData() {
    if (!instanceId_) return;
    // The system may be absent here; the id is cleared anyway, so a later AddData can register
    // again.
    if (auto* s = engine().FindSystem<NavMeshSystem>()) s->RemoveData(instanceId_);
    instanceId_ = 0;
}

std::vector<NavMeshSurface*> NavMeshSurface::activeSurfaces() {
    NavMeshSystem* s = NavMeshSystem::Current();
    return s ? s->activeSurfaces() : std::vector<NavMeshSurface*>{};
}

void NavMeshSurface::OnEnable() {
    engine().GetSystem<NavMeshSystem>().RegisterSurface(this);
    // Does nothing for a surface without data; enabling doesn't bake by itself, the first read
    // through navMeshData() does.
    AddData();
}

void NavMeshSurface::OnDisable() {
    // Only the registration goes; the data stays held, so enabling again makes it live without a
    // rebuild.
    RemoveData();
    if (auto* s = engine().FindSystem<NavMeshSystem>()) s->UnregisterSurface(this);
}

void NavMeshSurface::DumpState(nlohmann::json& out) const {
    Component::DumpState(out);
    // Reads the member directly, because going through navMeshData() could start a bake just by
    // dumping the state.
    out["built"] = data_ && data_->isBuilt();
    out["tiles"] = data_ ? data_->tileCount() : 0;
}

}  // namespace ash
