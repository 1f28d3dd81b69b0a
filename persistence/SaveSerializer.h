#pragma once
/// The save record as MS-NRBF bytes, the way the game's own platform serializer writes
/// and reads it. The library name (the assembly the game's classes live in) is a setting:
/// it is written into the file; on reading any library name is accepted and classes are
/// matched by name.

#include <memory>
#include <string>
#include <string_view>

#include "persistence/SaveRecords.h"
#include "platform/nrbf/NrbfGraph.h"

namespace ash {

namespace save {
class Schema;
}
namespace nrbf {
class Writer;
}

class SaveSerializer {
public:
    static constexpr std::string_view kDefaultLibraryName =
        "Ashgrove, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

    explicit SaveSerializer(std::string libraryName = std::string(kDefaultLibraryName));
    ~SaveSerializer();
    SaveSerializer(const SaveSerializer&) = delete;
    SaveSerializer& operator=(const SaveSerializer&) = delete;

    const std::string& libraryName() const;
    void SetLibraryName(std::string libraryName);

    /// The file bytes of `data`.
    std::string Write(const SavingData& data);
    /// Same, into `out` (its capacity is reused).
    void Write(const SavingData& data, std::string& out);

    /// The record held in `bytes`, or null with `error` saying what is wrong and at which
    /// byte offset. Only the save classes are ever created; anything else is an error.
    static std::shared_ptr<SavingData> Read(std::string_view bytes, nrbf::ReadError& error);

private:
    std::unique_ptr<save::Schema> schema_;
    std::unique_ptr<nrbf::Writer> writer_;
};

}  // namespace ash
