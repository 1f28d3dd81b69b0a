#pragma once
/// Designer-set templates and icon tables shared by every Part of the game.

#include <optional>
#include <vector>

#include "core/MainRefs.h"
#include "core/SharedManager.h"
#include "core/vocabulary/CraftItemIcon.h"
#include "core/vocabulary/ResourceGOPrefab.h"
#include "platform/scene/GameObject.h"

namespace ash {

class SharedObjects : public MainRefs, public SharedManager<SharedObjects> {
    ASH_COMPONENT(SharedObjects)
public:
    // panel templates
    Ref<GameObject> uiPanelPrefab;
    Ref<GameObject> fillerPanelPrefab;
    Ref<GameObject> resourcePanelPrefab;
    Ref<GameObject> hackIconPrefab;
    Ref<GameObject> howToUploadPanelPrefab;
    Ref<GameObject> airdropPanelPrefab;
    /// Loot drop template per resource type.
    std::vector<ResourceGOPrefab> lootPrefabsList;
    Ref<GameObject> expeditionProducerPrefab;  ///< expedition load template
    Ref<GameObject> kppProducerPrefab;         ///< checkpoint load template
    Ref<GameObject> simpleAirDropPrefab;
    std::vector<ResourceGOPrefab> goldenAirdropPrefabsList;
    std::vector<CraftItemIcon> craftItemIcons;
    std::vector<PathBlockIcon> pathBlockIcons;

    template <class F>
    static void Describe(F& f) {
        f.Field("uiPanelPrefab", &SharedObjects::uiPanelPrefab);
        f.Field("fillerPanelPrefab", &SharedObjects::fillerPanelPrefab);
        f.Field("resourcePanelPrefab", &SharedObjects::resourcePanelPrefab);
        f.Field("hackIconPrefab", &SharedObjects::hackIconPrefab);
        f.Field("howToUploadPanelPrefab", &SharedObjects::howToUploadPanelPrefab);
        f.Field("airdropPanelPrefab", &SharedObjects::airdropPanelPrefab);
        f.Field("lootPrefabsList", &SharedObjects::lootPrefabsList);
        f.Field("expeditionProducerPrefab", &SharedObjects::expeditionProducerPrefab);
        f.Field("kppProducerPrefab", &SharedObjects::kppProducerPrefab);
        f.Field("simpleAirDropPrefab", &SharedObjects::simpleAirDropPrefab);
        f.Field("goldenAirdropPrefabsList", &SharedObjects::goldenAirdropPrefabsList);
        f.Field("craftItemIcons", &SharedObjects::craftItemIcons);
        f.Field("pathBlockIcons", &SharedObjects::pathBlockIcons);
    }

    void Awake() override;
    void OnDestroy() override;

    /// The icon of the first craftItemIcons entry of `type`; none (after logging
    /// "No icon for: <type>") when there is no entry.
    std::optional<Sprite> GetResourceSprite(ResourceType type) const;
    /// The icon of the first pathBlockIcons entry of `type`; none (after logging) when missing.
    std::optional<Sprite> GetPathBlockSprite(PathBlockType type) const;
    /// The template of the first goldenAirdropPrefabsList entry of `type`; none (after
    /// logging "No object for: <type>") when missing.
    GameObject* GetAirdropPrefab(ResourceType type) const;
};

}  // namespace ash
