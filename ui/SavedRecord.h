#pragma once
/// The save record the settings, rating and comic panels read and write: the save
/// manager's (Main's, else the scene's), or none.

namespace ash {

class Behaviour;
class SavingData;

SavingData* SavedRecord(const Behaviour& from);

}  // namespace ash
