#pragma once
/// The base of the transport managers (the expedition trucks are the one kind).

#include "core/MainRefs.h"

namespace ash {

class AbstractTransportManager : public MainRefs {};

}  // namespace ash
