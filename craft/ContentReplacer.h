#pragma once
/// Seasonal artwork: pictures and object templates swapped for a period of dates. Dates
/// are designer texts read the Russian way, day.month.year ("24.12.2025", optionally
/// with a time "24.12.2025 18:30"); a period holds from its start up to the end of its
/// end date (the end counts as a whole day), on the virtual UTC clock.

#include <optional>
#include <string>
#include <vector>

#include "core/MainRefs.h"
#include "core/vocabulary/Sprite.h"
#include "platform/scene/GameObject.h"
#include "platform/time/DateTime.h"
#include "platform/ui/Image.h"

namespace ash {

class SpriteToReplace {
public:
    Ref<Image> image;  ///< the picture element of the screen
    Sprite newSprite;  ///< shown during the period
    std::string startReplaceDate;
    std::string endReplaceDate;

    template <class F>
    static void Describe(F& f) {
        f.Field("image", &SpriteToReplace::image);
        f.Field("newSprite", &SpriteToReplace::newSprite);
        f.Field("startReplaceDate", &SpriteToReplace::startReplaceDate);
        f.Field("endReplaceDate", &SpriteToReplace::endReplaceDate);
    }
};

class GameObjectToReplace {
public:
    Ref<GameObject> defaultGameObject;  ///< the usual template
    Ref<GameObject> newGameObject;      ///< used in its place during the period
    std::string startReplaceDate;
    std::string endReplaceDate;

    template <class F>
    static void Describe(F& f) {
        f.Field("defaultGameObject", &GameObjectToReplace::defaultGameObject);
        f.Field("newGameObject", &GameObjectToReplace::newGameObject);
        f.Field("startReplaceDate", &GameObjectToReplace::startReplaceDate);
        f.Field("endReplaceDate", &GameObjectToReplace::endReplaceDate);
    }
};

class ContentReplacer : public MainRefs {
    ASH_COMPONENT(ContentReplacer)
public:
    std::vector<SpriteToReplace> spritesToReplaceList;
    std::vector<GameObjectToReplace> gameObjectsToReplaceList;
    /// The culture the dates are read with.
    std::string cultureInfo = "ru-RU";

    template <class F>
    static void Describe(F& f) {
        f.Field("spritesToReplaceList", &ContentReplacer::spritesToReplaceList);
        f.Field("gameObjectsToReplaceList", &ContentReplacer::gameObjectsToReplaceList);
    }

    /// First frame: the references, then ReplaceAllContent (once per scene start).
    void Start() override;
    /// Swaps every picture whose period holds now.
    void ReplaceAllContent();
    /// The template to use in place of `defaultGameObject`: the replacement of the first
    /// record for it when its period holds now, else `defaultGameObject` itself.
    GameObject* GetNewGameObject(GameObject* defaultGameObject);

    /// start ≤ now ≤ end + 24 h (now: the virtual UTC clock). An unreadable date is a
    /// designer error: logged, and the period does not hold.
    bool IsInPeriod(const std::string& startDate, const std::string& endDate) const;
    /// "d.M.yyyy" with an optional " H:mm" or " H:mm:ss"; none when it is not such a date.
    static std::optional<DateTime> ParseDate(const std::string& text);
};

}  // namespace ash
