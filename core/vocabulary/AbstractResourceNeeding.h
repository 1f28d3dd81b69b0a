#pragma once
/// A scene behaviour whose only operation is handing out designer data; concrete kinds
/// say which asset.

#include "core/vocabulary/ISODataHandler.h"
#include "platform/scene/Behaviour.h"

namespace ash {

class AbstractResourceNeeding : public Behaviour, public ISODataHandler {};

}  // namespace ash
