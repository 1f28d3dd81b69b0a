/*
 * Shows and hides the children of a prop folder through their own active flags, which are the only
 * record of what is shown. A null folder counts as having no props.
 */
#include "producers/PropFolder.h"

namespace ash::props {

int Count(const GameObject* folder) { return folder ? folder->transform()->childCount() : 0; }

int ShownCount(const GameObject* folder) {
    if (!folder) return 0;
    int n = 0;
    // The child's own flag is read, so props count as shown even while the folder itself is
    // inactive.
    for (Transform* child : folder->transform()->children()) n += child->gameObject()->activeSelf() ? 1 : 0;
    return n;
}

void HideAll(GameObject* folder) {
    if (!folder) return;
    for (Transform* child : folder->transform()->children()) child->gameObject()->SetActive(false);
}

void ShowAll(GameObject* folder) {
    if (!folder) return;
    for (Transform* child : folder->transform()->children()) child->gameObject()->SetActive(true);
}

void ShowFirst(GameObject* folder, float n) {
    if (!folder) return;
    const auto& children = folder->transform()->children();
    // An n of 2.5 shows indices 0, 1 and 2; zero or less shows none.
    for (size_t i = 0; i < children.size() && static_cast<float>(i) < n; ++i) children[i]->gameObject()->SetActive(true);
}

bool HideFirstShown(GameObject* folder) {
    if (!folder) return false;
    for (Transform* child : folder->transform()->children()) {
        if (!child->gameObject()->activeSelf()) continue;
        child->gameObject()->SetActive(false);
        return true;
    }
    return false;
}

void HideFirstShown(GameObject* folder, int times) {
    for (int i = 0; i < times; ++i)
        if (!HideFirstShown(folder)) return;
}

}  // namespace ash::props
