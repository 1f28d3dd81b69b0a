#pragma once
/// Extensions of the tutorial runner. The one kind there is, for localisation, does
/// nothing: tip texts are localised by the tip steps themselves. Nothing calls
/// GetExtension.

#include "platform/scene/Behaviour.h"

namespace ash {

class AbstractTutorialExtension : public Behaviour {
public:
    virtual void GetExtension() {}
};

class LocalizationTutorialExtension : public AbstractTutorialExtension {
    ASH_COMPONENT(LocalizationTutorialExtension)
};

}  // namespace ash
