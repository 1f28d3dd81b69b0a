#pragma once
/// Writes an object graph as MS-NRBF the way the .NET binary formatter does, byte for
/// byte: objects get identifiers in the order they are first met, are written one after
/// another in that order (breadth first), strings are written once and referenced
/// afterwards, value types are written inline with negative identifiers, a class's
/// metadata is written once and later records point back to it, and runs of null array
/// elements are merged.
///
/// The caller describes each object with a function that writes exactly one record
/// (a class record or an array) followed by its member values or elements, in order.
/// Objects are identified by address: the same address met twice is the same object.

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/nrbf/IdTable.h"
#include "platform/nrbf/NrbfTypes.h"

namespace ash::nrbf {

class Writer {
public:
    /// Writes the record of `object` (one call to ClassRecord / ClassArray / StringArray
    /// and its values).
    using ObjectFn = void (*)(Writer& writer, const void* object);

    /// @param[in] libraryName  the full name of the library the non-system classes live in
    explicit Writer(std::string libraryName);

    const std::string& libraryName() const { return libraryName_; }
    void SetLibraryName(std::string name) { libraryName_ = std::move(name); }

    /// Caller data the object functions can reach (e.g. their class layouts).
    void SetContext(const void* context) { context_ = context; }
    const void* context() const { return context_; }

    /// Serializes the graph rooted at `root` into `out` (replacing its content): header,
    /// library, every reachable object, message end.
    void Serialize(const void* root, ObjectFn writeRoot, std::string& out);

    // ---- records: called first inside an ObjectFn ---------------------------------------

    /// A class record for the current object (full metadata the first time a compatible
    /// layout of that class name is written, a reference to it afterwards). The caller
    /// then writes one value per member, in order.
    void ClassRecord(const ClassLayout& layout);
    /// A single-dimension array of objects of one class.
    /// @param[in] elementKind  BinaryType::Class (a class of the library) or SystemClass
    void ClassArray(BinaryType elementKind, std::string_view className, int32_t length);
    /// A single-dimension string array.
    void StringArray(int32_t length);
    /// A single-dimension object array (elements: strings, references, nulls, inline objects).
    void ObjectArray(int32_t length);
    /// A single-dimension array of one primitive type; its elements are written with the
    /// value call of that type (Int32, Single, …), raw.
    void PrimitiveArray(PrimitiveType type, int32_t length);
    /// Ends an array once `length` elements were written (flushes pending nulls).
    void EndArray();

    // ---- values: members of the current class record, or array elements ----------------

    void Int32(int32_t v);
    void Int64(int64_t v);
    void Boolean(bool v);
    void Single(float v);
    void Double(double v);
    /// A date-time in its stored form (ticks and kind bits, see PackDateTime).
    void DateTime(uint64_t raw);
    /// A string: the first occurrence of a value is written, later ones are references.
    void String(std::string_view value);
    /// A null member, or one null array element.
    void Null();
    /// `count` null array elements.
    void Nulls(int32_t count);
    /// A reference to a shared object; the object is written later, once.
    void Reference(const void* object, ObjectFn write);
    /// A reference to an object made only for this write (never shared).
    void NewReference(const void* payload, ObjectFn write);
    /// An inline value-type object; the caller then writes its members, in order.
    void InlineClass(const ClassLayout& layout);

private:
    struct Pending {
        const void* object;
        ObjectFn write;
        int32_t id;
    };
    struct Frame {
        bool array;
        int32_t remaining;
    };
    struct MetaEntry {
        const ClassLayout* layout;
        int32_t id;
    };

    int32_t IdOf(const void* object, bool& isNew);
    int32_t IdOfString(std::string_view value, bool& isNew);
    void BeginValue();
    void EndValue();
    void FlushNulls();
    void EnsureLibrary();
    void ClassHeader(const ClassLayout& layout, int32_t id);
    void WriteTypeInfo(const MemberType& type);

    void Byte(uint8_t b) { out_->push_back(static_cast<char>(b)); }
    void RawInt32(int32_t v);
    void RawString(std::string_view s);

    std::string libraryName_;
    const void* context_ = nullptr;
    std::string* out_ = nullptr;
    int32_t counter_ = 1;
    int32_t libraryId_ = 0;
    int32_t currentId_ = 0;
    enum class Prev { None, Object, String } prevKind_ = Prev::None;
    const void* prevObject_ = nullptr;
    std::string_view prevString_;
    int32_t prevId_ = 0;
    int32_t pendingNulls_ = 0;
    ObjectIdTable objectIds_;
    StringIdTable stringIds_;
    std::unordered_map<std::string_view, MetaEntry> metadata_;
    std::deque<Pending> queue_;
    std::vector<Frame> frames_;
};

}  // namespace ash::nrbf
