/*
 * Turns an object graph into one NRBF byte stream by working through a queue of objects, each
 * written by a caller-supplied function. Serialize resets the per-run state, numbers the root and
 * runs the queue; references hand out an identifier at once and queue new objects for later, while
 * strings and inline classes are written in place. Objects, strings, inline classes and the
 * library draw on one counter, so the order of calls shapes the output. A stack of frames counts
 * the values still owed, and array nulls are held back until the next value or EndArray.
 */
#include "platform/nrbf/NrbfWriter.h"

#include <cstring>

#include "platform/log/Assert.h"

namespace ash::nrbf {

Writer::Writer(std::string libraryName) : libraryName_(std::move(libraryName)) {}

void Writer::Serialize(const void* root, ObjectFn writeRoot, std::string& out) {
    out.clear();
    out_ = &out;
    counter_ = 1;
    libraryId_ = 0;
    // With no previous lookup recorded, a first string that is empty cannot match the cleared
    // prevString_ and come back with id 0.
    prevKind_ = Prev::None;
    prevObject_ = nullptr;
    prevString_ = {};
    prevId_ = 0;
    pendingNulls_ = 0;
    objectIds_.clear();
    stringIds_.clear();
    metadata_.clear();
    queue_.clear();
    frames_.clear();

    bool isNew = false;
    // Looked up before anything else draws on the fresh counter, so the root gets id 1, which the
    // header needs before the root's record exists.
    int32_t rootId = IdOf(root, isNew);
    Byte(static_cast<uint8_t>(RecordType::SerializedStreamHeader));
    RawInt32(rootId);
    RawInt32(-1);
    RawInt32(1);
    RawInt32(0);
    queue_.push_back({root, writeRoot, rootId});
    while (!queue_.empty()) {
        Pending p = queue_.front();
        queue_.pop_front();
        currentId_ = p.id;
        p.write(*this, p.object);
        // A class frame closes itself on its last member; an array's stays until EndArray, so a
        // forgotten EndArray trips this as well.
        ASH_ASSERT(frames_.empty(), "an object record was left unfinished");
    }
    Byte(static_cast<uint8_t>(RecordType::MessageEnd));
    out_ = nullptr;
}

// The formatter advances its identifier counter on every lookup except a repeat of the
// object looked up just before; a new object takes the counter's value.
int32_t Writer::IdOf(const void* object, bool& isNew) {
    if (prevKind_ == Prev::Object && prevObject_ == object) {
        isNew = false;
        return prevId_;
    }
    // The counter moves even when the object is already known: looking up A, B, A gives 1, 2, 1,
    // and the next new object gets 4.
    const auto found = objectIds_.TryEmplace(object, counter_++);
    isNew = found.inserted;
    prevKind_ = Prev::Object;
    prevObject_ = object;
    prevId_ = found.id;
    return found.id;
}

int32_t Writer::IdOfString(std::string_view value, bool& isNew) {
    if (prevKind_ == Prev::String && prevString_ == value) {
        isNew = false;
        return prevId_;
    }
    const auto found = stringIds_.TryEmplace(value, counter_++);
    isNew = found.inserted;
    prevKind_ = Prev::String;
    // Keeps the table's key, not the caller's view, whose characters may be gone by the next
    // lookup.
    prevString_ = found.storedKey;
    prevId_ = found.id;
    return found.id;
}

// Held-back nulls precede the coming value, so they must reach the stream before its first byte.
// Null and Nulls skip this call so that a run can keep growing.
void Writer::BeginValue() {
    if (pendingNulls_ > 0) FlushNulls();
}

void Writer::EndValue() {
    // a value completes the current frame's slot; finished inline objects complete theirs
    while (!frames_.empty()) {
        Frame& f = frames_.back();
        ASH_ASSERT(f.remaining > 0, "more values written than the record declares");
        // An array frame stays at zero for EndArray to close. With an array of two 2-member inline
        // objects, the first object's second member pops its frame, and the next turn takes the
        // array from 2 to 1.
        if (--f.remaining > 0 || f.array) return;
        // a finished inline object is one value of its parent frame (the loop goes on);
        // a finished top-level record leaves the stack empty
        frames_.pop_back();
    }
}

void Writer::FlushNulls() {
    int32_t n = pendingNulls_;
    pendingNulls_ = 0;
    if (n == 1) {
        Byte(static_cast<uint8_t>(RecordType::ObjectNull));
    } else if (n < 256) {
        Byte(static_cast<uint8_t>(RecordType::ObjectNullMultiple256));
        Byte(static_cast<uint8_t>(n));
    } else {
        Byte(static_cast<uint8_t>(RecordType::ObjectNullMultiple));
        RawInt32(n);
    }
}

// Id 0 means not yet written. This emits a whole record, so callers run it before the first byte
// of the record that needs the library.
void Writer::EnsureLibrary() {
    if (libraryId_ != 0) return;
    libraryId_ = counter_++;
    Byte(static_cast<uint8_t>(RecordType::BinaryLibrary));
    RawInt32(libraryId_);
    RawString(libraryName_);
}

void Writer::ClassHeader(const ClassLayout& layout, int32_t id) {
    auto it = metadata_.find(layout.name);
    // The map holds the layout's address and a view of its name, so a layout must stay alive and
    // unmoved until Serialize returns.
    if (it != metadata_.end() &&
        (it->second.layout == &layout || it->second.layout->Compatible(layout))) {
        Byte(static_cast<uint8_t>(RecordType::ClassWithId));
        RawInt32(id);
        RawInt32(it->second.id);
        return;
    }
    bool needsLibrary = !layout.system;
    // A system class can still have a member whose class lives in the library, and WriteTypeInfo
    // then needs a valid library id.
    for (const auto& t : layout.memberTypes)
        if (t.binaryType == BinaryType::Class) needsLibrary = true;
    if (needsLibrary) EnsureLibrary();
    Byte(static_cast<uint8_t>(layout.system ? RecordType::SystemClassWithMembersAndTypes
                                            : RecordType::ClassWithMembersAndTypes));
    RawInt32(id);
    RawString(layout.name);
    RawInt32(static_cast<int32_t>(layout.memberNames.size()));
    for (const auto& n : layout.memberNames) RawString(n);
    // Two passes are required: the kinds of all members come first, then the extra details for
    // those kinds that have any.
    for (const auto& t : layout.memberTypes) Byte(static_cast<uint8_t>(t.binaryType));
    for (const auto& t : layout.memberTypes) WriteTypeInfo(t);
    if (!layout.system) RawInt32(libraryId_);
    // the first layout seen under a name stays the one later records may point to
    if (it == metadata_.end()) metadata_.emplace(layout.name, MetaEntry{&layout, id});
}

void Writer::WriteTypeInfo(const MemberType& type) {
    switch (type.binaryType) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray: Byte(static_cast<uint8_t>(type.primitiveType)); break;
        case BinaryType::SystemClass: RawString(type.className); break;
        case BinaryType::Class:
            RawString(type.className);
            RawInt32(libraryId_);
            break;
        default: break;
    }
}

void Writer::ClassRecord(const ClassLayout& layout) {
    ASH_ASSERT(frames_.empty(), "ClassRecord starts an object's record");
    ClassHeader(layout, currentId_);
    // A memberless class gets no frame, as only a finished value pops one and none would come.
    if (!layout.memberNames.empty()) frames_.push_back({false, static_cast<int32_t>(layout.memberNames.size())});
}

void Writer::InlineClass(const ClassLayout& layout) {
    BeginValue();
    // Negated from the shared counter: at 7 the object becomes -7 and the next new id is 8. It
    // enters no lookup table, so Reference can never find it.
    int32_t id = -(counter_++);
    ClassHeader(layout, id);
    if (layout.memberNames.empty()) {
        // No member will follow to complete the parent's slot, so it is completed here.
        EndValue();
        return;
    }
    frames_.push_back({false, static_cast<int32_t>(layout.memberNames.size())});
}

void Writer::ClassArray(BinaryType elementKind, std::string_view className, int32_t length) {
    ASH_ASSERT(frames_.empty(), "an array starts an object's record");
    if (elementKind == BinaryType::Class) EnsureLibrary();
    Byte(static_cast<uint8_t>(RecordType::BinaryArray));
    RawInt32(currentId_);
    Byte(static_cast<uint8_t>(BinaryArrayType::Single));
    RawInt32(1);
    RawInt32(length);
    Byte(static_cast<uint8_t>(elementKind));
    RawString(className);
    if (elementKind == BinaryType::Class) RawInt32(libraryId_);
    frames_.push_back({true, length});
}

void Writer::StringArray(int32_t length) {
    ASH_ASSERT(frames_.empty(), "an array starts an object's record");
    Byte(static_cast<uint8_t>(RecordType::ArraySingleString));
    RawInt32(currentId_);
    RawInt32(length);
    frames_.push_back({true, length});
}

void Writer::ObjectArray(int32_t length) {
    ASH_ASSERT(frames_.empty(), "an array starts an object's record");
    Byte(static_cast<uint8_t>(RecordType::ArraySingleObject));
    RawInt32(currentId_);
    RawInt32(length);
    frames_.push_back({true, length});
}

void Writer::PrimitiveArray(PrimitiveType type, int32_t length) {
    ASH_ASSERT(frames_.empty(), "an array starts an object's record");
    Byte(static_cast<uint8_t>(RecordType::ArraySinglePrimitive));
    RawInt32(currentId_);
    RawInt32(length);
    Byte(static_cast<uint8_t>(type));
    frames_.push_back({true, length});
}

void Writer::EndArray() {
    ASH_ASSERT(!frames_.empty() && frames_.back().array && frames_.back().remaining == 0, "an array ended before all its values were written");
    // Trailing nulls have no later value to flush them: "a" and three nulls end with one
    // ObjectNullMultiple256 record of count 3.
    if (pendingNulls_ > 0) FlushNulls();
    frames_.pop_back();
}

void Writer::Int32(int32_t v) {
    BeginValue();
    RawInt32(v);
    EndValue();
}

void Writer::Int64(int64_t v) {
    BeginValue();
    uint64_t u = static_cast<uint64_t>(v);
    for (int i = 0; i < 8; ++i) Byte(static_cast<uint8_t>(u >> (8 * i)));
    EndValue();
}

void Writer::Boolean(bool v) {
    BeginValue();
    Byte(v ? 1 : 0);
    EndValue();
}

void Writer::Single(float v) {
    BeginValue();
    uint32_t u;
    std::memcpy(&u, &v, 4);
    RawInt32(static_cast<int32_t>(u));
    EndValue();
}

void Writer::Double(double v) {
    // Int64 does the BeginValue and EndValue; calling them here too would count the value twice.
    uint64_t u;
    std::memcpy(&u, &v, 8);
    Int64(static_cast<int64_t>(u));
}

void Writer::DateTime(uint64_t raw) { Int64(static_cast<int64_t>(raw)); }

// Matches by content, not address. Unlike a referenced object, a new string has its record placed
// right here instead of being queued.
void Writer::String(std::string_view value) {
    BeginValue();
    bool isNew = false;
    int32_t id = IdOfString(value, isNew);
    if (isNew) {
        Byte(static_cast<uint8_t>(RecordType::BinaryObjectString));
        RawInt32(id);
        RawString(value);
    } else {
        Byte(static_cast<uint8_t>(RecordType::MemberReference));
        RawInt32(id);
    }
    EndValue();
}

void Writer::Null() {
    // Only array nulls are merged; a null member gets its own record at once. Either way the slot
    // counts as filled immediately.
    if (!frames_.empty() && frames_.back().array) {
        ++pendingNulls_;
    } else {
        Byte(static_cast<uint8_t>(RecordType::ObjectNull));
    }
    EndValue();
}

void Writer::Nulls(int32_t count) {
    ASH_ASSERT(!frames_.empty() && frames_.back().array && frames_.back().remaining >= count, "more values written than the array declares");
    if (count <= 0) return;
    pendingNulls_ += count;
    // EndValue takes the last one: with 5 slots left and a count of 3, this leaves 3 and EndValue
    // makes it 2.
    frames_.back().remaining -= count - 1;
    EndValue();
}

void Writer::Reference(const void* object, ObjectFn write) {
    BeginValue();
    bool isNew = false;
    int32_t id = IdOf(object, isNew);
    // Queued only on first sight, which gives one record per object and lets cycles end.
    if (isNew) queue_.push_back({object, write, id});
    Byte(static_cast<uint8_t>(RecordType::MemberReference));
    RawInt32(id);
    EndValue();
}

void Writer::NewReference(const void* payload, ObjectFn write) {
    BeginValue();
    int32_t id = counter_++;
    // The id bypasses the table, so the same payload passed twice yields two records. Forgetting
    // the previous lookup makes the next one advance the counter even for a repeat.
    prevKind_ = Prev::None;
    queue_.push_back({payload, write, id});
    Byte(static_cast<uint8_t>(RecordType::MemberReference));
    RawInt32(id);
    EndValue();
}

void Writer::RawInt32(int32_t v) {
    // Shifting an unsigned copy puts the low byte first whatever the host's byte order.
    uint32_t u = static_cast<uint32_t>(v);
    char b[4] = {static_cast<char>(u), static_cast<char>(u >> 8), static_cast<char>(u >> 16),
                 static_cast<char>(u >> 24)};
    out_->append(b, 4);
}

void Writer::RawString(std::string_view s) {
    // length prefix: 7 bits per byte, low groups first
    uint32_t n = static_cast<uint32_t>(s.size());
    // The high bit marks that more bytes follow: a size of 300 is written as 0xAC, 0x02. The size
    // counts bytes, not characters.
    while (n >= 0x80) {
        Byte(static_cast<uint8_t>(n | 0x80));
        n >>= 7;
    }
    Byte(static_cast<uint8_t>(n));
    out_->append(s);
}

}  // namespace ash::nrbf
