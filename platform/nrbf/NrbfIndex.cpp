// The indexed form of a graph: records are found again in the bytes and their values
// decoded on demand. The bytes were checked in full when the index was built, so the
// decoder only walks them.

#include <algorithm>

#include "platform/nrbf/NrbfGraph.h"

namespace ash::nrbf {

// Binary search over byId_, which lists entry indices sorted by object id, so it works only once
// GraphParser::IndexIds has filled and sorted that list. The result is 64 bits wide so that -1
// stays apart from any 32-bit index.
int64_t Graph::FindId(int32_t id) const {
    auto it = std::lower_bound(byId_.begin(), byId_.end(), id,
                               [&](uint32_t e, int32_t want) { return entries_[e].id < want; });
    // lower_bound stops at the first id not below the wanted one: with ids 2, 5 and 9, a search
    // for 6 lands on 9, so equality has to be tested.
    if (it == byId_.end() || entries_[*it].id != id) return -1;
    return *it;
}

// Tries the hint first, which makes a walk in stream order cheap, then falls back to a binary
// search. The offset must be the start of a record: for another one the search would yield the
// record after it, or the entry count.
uint32_t Graph::EntryAt(uint64_t offset, uint32_t hint) const {
    // records are indexed in the order they start, a parent before what it holds
    if (hint < entries_.size() && entries_[hint].offset == offset) return hint;
    auto it = std::lower_bound(entries_.begin(), entries_.end(), offset,
                               [](const Entry& e, uint64_t at) { return e.offset < at; });
    return static_cast<uint32_t>(it - entries_.begin());
}

Graph::Record Graph::RecordAt(uint32_t index) const {
    // A parsed graph hands out a copy of its stored record; an indexed one rebuilds the record
    // from its Entry below.
    if (!indexed_) return records_[index];
    const Entry& e = entries_[index];
    Record r;
    r.kind = KindOf(e);
    r.id = e.id;
    r.offset = e.offset;
    switch (r.kind) {
        case RecordKind::Class: r.classInfo = e.info & kIndexMask; break;
        case RecordKind::String: r.text = bytes_.substr(e.body, static_cast<size_t>(e.length)); break;
        case RecordKind::PrimitiveArray:
            // The raw elements fill the space between body and end. The fall through then sets the
            // length and element type that both array kinds share.
            r.text = bytes_.substr(e.body, e.end - e.body);
            [[fallthrough]];
        case RecordKind::Array:
            r.length = e.length;
            r.elementType = e.info & kIndexMask;
            break;
    }
    return r;
}

namespace {

// Has no bounds checks and reports no errors, so it may start only where the index recorded a
// body. It must step over a value by the same number of bytes as GraphParser does; a change to how
// one of them reads needs the same change in the other.
class Decoder {
public:
    Decoder(std::string_view s, uint64_t pos) : s_(s), pos_(pos) {}

    uint8_t U8() { return static_cast<uint8_t>(s_[pos_++]); }
    uint64_t Bits(int n) {
        uint64_t v = 0;
        for (int i = 0; i < n; ++i) v |= static_cast<uint64_t>(static_cast<uint8_t>(s_[pos_ + i])) << (8 * i);
        pos_ += n;
        return v;
    }
    int32_t I32() { return static_cast<int32_t>(static_cast<uint32_t>(Bits(4))); }
    // Low seven bits first, as in the parser's Str: the prefix 85 01 gives 5 + (1 << 7) = 133
    // bytes to skip.
    void SkipString() {
        uint32_t len = 0;
        for (int i = 0; i < 5; ++i) {
            uint8_t b = U8();
            len |= static_cast<uint32_t>(b & 0x7F) << (7 * i);
            if ((b & 0x80) == 0) break;
        }
        pos_ += len;
    }

    void Primitive(PrimitiveType p, Graph::Value& v) {
        v.kind = Graph::ValueKind::Primitive;
        v.primitive = p;
        v.offset = pos_;
        int size = PrimitiveSize(p);
        if (size > 0) {
            v.bits = Bits(size);
        } else if (p == PrimitiveType::Char) {
            uint8_t b0 = U8();
            // The lead byte tells how many bytes follow. E2 82 AC has two: 0xE2 & 0x0F leaves 2,
            // and shifting in 0x02 and 0x2C gives 0x20AC.
            int extra = b0 < 0x80 ? 0 : (b0 & 0xE0) == 0xC0 ? 1 : (b0 & 0xF0) == 0xE0 ? 2 : 3;
            uint32_t cp = extra == 0 ? b0 : (b0 & (0x3F >> extra));
            for (int i = 0; i < extra; ++i) cp = (cp << 6) | (U8() & 0x3F);
            v.bits = cp;
        } else {  // Decimal: its text, as the parser keeps it
            uint32_t len = 0;
            for (int i = 0; i < 5; ++i) {
                uint8_t b = U8();
                len |= static_cast<uint32_t>(b & 0x7F) << (7 * i);
                if ((b & 0x80) == 0) break;
            }
            // Text offset in the upper half, byte length in the lower. The offset fits because Run
            // refuses to index streams near 4 GiB.
            v.bits = (pos_ << 32) | len;
            pos_ += len;
        }
    }

    std::string_view s_;
    uint64_t pos_;
};

}  // namespace

void Graph::ValuesOf(uint32_t index, std::vector<Value>& out) const {
    out.clear();
    if (!indexed_) {
        const Record& r = records_[index];
        out.assign(values_.begin() + r.firstValue, values_.begin() + r.firstValue + r.valueCount);
        return;
    }
    const Entry& e = entries_[index];
    RecordKind kind = KindOf(e);
    // Strings and primitive arrays have no values, so out stays empty; RecordAt gives their
    // content as text.
    if (kind != RecordKind::Class && kind != RecordKind::Array) return;
    Decoder d(bytes_, e.body);
    // Records are numbered as they start, so the first one nested here, if there is one, is index
    // + 1.
    uint32_t hint = index + 1;
    // one value record where a member value or an array element stands
    auto valueRecord = [&](Value& v) {
        for (;;) {
            v.offset = d.pos_;
            auto rt = static_cast<RecordType>(d.U8());
            switch (rt) {
                case RecordType::BinaryLibrary:
                    // A library record may stand before the value: skip its id and name, then read
                    // on for the value itself.
                    d.pos_ += 4;
                    d.SkipString();
                    continue;
                case RecordType::ObjectNull: v.kind = ValueKind::Null; return;
                case RecordType::ObjectNullMultiple256:
                    v.kind = ValueKind::NullRun;
                    v.bits = d.U8();
                    return;
                case RecordType::ObjectNullMultiple:
                    v.kind = ValueKind::NullRun;
                    v.bits = static_cast<uint32_t>(d.I32());
                    return;
                case RecordType::MemberReference:
                    v.kind = ValueKind::Object;
                    // FindId cannot give -1 here, since IndexIds refused the stream if a reference
                    // had no target.
                    v.record = static_cast<uint32_t>(FindId(d.I32()));
                    return;
                case RecordType::MemberPrimitiveTyped: {
                    uint64_t at = v.offset;
                    d.Primitive(static_cast<PrimitiveType>(d.U8()), v);
                    // Primitive moved the offset to the payload; put it back on the record's type
                    // byte, as the parser does.
                    v.offset = at;
                    return;
                }
                default: {
                    uint32_t nested = EntryAt(v.offset, hint);
                    v.kind = ValueKind::Object;
                    v.record = nested;
                    // Jumps over the nested record without decoding it. The new hint is right if
                    // that record held no others; if it did, EntryAt searches.
                    d.pos_ = entries_[nested].end;
                    hint = nested + 1;
                    return;
                }
            }
        }
    };
    if (kind == RecordKind::Class) {
        const auto& types = classes_[e.info & kIndexMask].memberTypes;
        out.resize(types.size());
        for (size_t i = 0; i < types.size(); ++i) {
            if (types[i].binaryType == BinaryType::Primitive) d.Primitive(types[i].primitiveType, out[i]);
            else valueRecord(out[i]);
        }
        return;
    }
    int64_t filled = 0;
    while (filled < e.length) {
        Value v;
        valueRecord(v);
        // A run counts for its full length: in an array of 5, a value, a run of 3 and a value fill
        // it with three entries in out.
        filled += v.kind == ValueKind::NullRun ? static_cast<int64_t>(v.bits) : 1;
        out.push_back(v);
    }
}

}  // namespace ash::nrbf
