/*
 * Handles a crate's landing and removal: an empty crate is removed at once, while a filled one is
 * enabled as a producer and the ads handler is asked for its panel.
 */
#include "expeditions/AirdropCrate.h"

#include <string>

#include "ads/AdsHandler.h"
#include "core/vocabulary/IAirdropExtension.h"
#include "core/vocabulary/ISoundMusic.h"
#include "core/vocabulary/SceneConventions.h"
#include "platform/loop/Engine.h"
#include "producers/AbstractResourceProducer.h"

namespace ash::airdrop {

bool IsLandingSurface(const GameObject* other) {
    if (!other) return false;
    const std::string& name = other->name();
    // The terrain must match by its whole name, while the airdrop part may appear anywhere in the
    // name.
    return name == kTerrainObject || name.find(kAirdropNamePart) != std::string::npos;
}

void Remove(AbstractResourceProducer& crate, IAirdropExtension& ext, float delay) {
    AdsHandler* ads = crate.adsHandler ? crate.adsHandler.get() : AdsHandler::shared(crate);
    // The handler is told before the destruction is requested, while ext still exists, and does
    // not wait for the delay.
    if (ads) ads->RemoveAirdrop(&ext);
    crate.engine().scene().Destroy(crate.gameObject(), delay);
}

void Land(AbstractResourceProducer& crate, IAirdropExtension& ext, bool isEmpty, bool playSound) {
    if (playSound)
        if (ISoundMusic* s = crate.soundMusic.get()) s->PlaySound(SoundType::airdropLanding);
    if (isEmpty) {
        Remove(crate, ext, 0.0f);
        return;
    }
    crate.SetEnable(true);
    AdsHandler* ads = crate.adsHandler ? crate.adsHandler.get() : AdsHandler::shared(crate);
    if (ads) ads->CreateAirdropPanel();
}

}  // namespace ash::airdrop
