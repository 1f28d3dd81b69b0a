#pragma once
// Named sample records shared by the round-trip, interop and benchmark code; built
// exactly as tests/nrbf/mono/Samples.cs builds them for the reference peer.

#include <memory>
#include <string>
#include <vector>

#include "persistence/SaveRecords.h"

namespace ash::test {

/// The library name of the C# mirror assembly (tests/nrbf/mono, built as Assembly-CSharp).
inline constexpr const char* kMirrorLibrary = "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

const std::vector<std::string>& SampleNames();
/// The sample called `name` (one of SampleNames()).
std::shared_ptr<SavingData> MakeSample(const std::string& name);
/// The benchmark's record.
std::shared_ptr<SavingData> MakeBigSample(int producers, int craftItems, int survivors);

/// Field-by-field comparison written independently of the descriptor tables: floats by
/// their bits, date-times by ticks and kind, dictionaries in enumeration order. Empty
/// when equal, else the path of the first difference.
std::string DiffSaves(const SavingData& a, const SavingData& b);

}  // namespace ash::test
