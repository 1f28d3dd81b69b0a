#include "producers/HeapLootContainer.h"

#include "platform/loop/Engine.h"

namespace ash {

void HeapLootContainer::ResourceIsEmpty() {
    SpillLootContainer::ResourceIsEmpty();
    StartCoroutine(HideAfter(2.0f * Time::deltaTime()));
}

Routine HeapLootContainer::HideAfter(float seconds) {
    co_await WaitForSeconds{seconds};
    gameObject()->SetActive(false);
}

}  // namespace ash
