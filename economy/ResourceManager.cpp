#include "economy/ResourceManager.h"

#include "core/Main.h"

namespace ash {

void ResourceManager::Awake() {
    shared = Ref<ResourceManager>(this);
    Main::RegisterSharedObject(this);
}

void ResourceManager::OnDestroy() {
    if (shared == this) shared.reset();
}

}  // namespace ash
