#pragma once
/// The visible stock of a producer: the children of a prop folder, shown and hidden one
/// by one as survivors take from it and as it refills. Children count in sibling order.

#include "platform/scene/GameObject.h"

namespace ash::props {

/// Children of `folder` (0 without a folder).
int Count(const GameObject* folder);
/// Children of `folder` that are shown.
int ShownCount(const GameObject* folder);
/// Hides every child.
void HideAll(GameObject* folder);
/// Shows every child.
void ShowAll(GameObject* folder);
/// Shows the first children while their index is below `n` (as many as exist); the
/// others are left as they are. @param[in] n  props to show (a fraction shows one more)
void ShowFirst(GameObject* folder, float n);
/// Hides the first child that is still shown; false when every child is hidden.
bool HideFirstShown(GameObject* folder);
/// Hides the first shown child `times` times.
void HideFirstShown(GameObject* folder, int times);

}  // namespace ash::props
