// The streaming printer of save show against the record's JSON (SaveToJson then dump):
// the same text on every sample and on a big record, and the same decision as the
// record reader on damaged files (fuzz/SaveReaderOracle.h holds the check).

#include <gtest/gtest.h>

#include "SaveSamples.h"
#include "fuzz/SaveReaderOracle.h"
#include "persistence/SaveJson.h"
#include "persistence/SaveJsonStream.h"
#include "persistence/SaveSerializer.h"

namespace ash {
namespace {

std::string RecordText(const SavingData& data, bool names) {
    SaveJsonOptions o;
    o.names = names;
    return SaveToJson(data, o).dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::string StreamText(const std::string& bytes, bool names) {
    SaveJsonOptions o;
    o.names = names;
    std::string text;
    nrbf::ReadError error;
    EXPECT_TRUE(SaveBytesToJsonText(bytes, o, text, error)) << error.ToString();
    return text;
}

TEST(SaveJsonStream, PrintsWhatTheRecordsJsonPrints) {
    std::vector<std::pair<std::string, std::shared_ptr<SavingData>>> records;
    for (const auto& name : test::SampleNames()) records.emplace_back(name, test::MakeSample(name));
    records.emplace_back("generated big", test::MakeBigSample(1500, 150, 80));
    // strings that need escapes, control bytes and bytes that are not UTF-8
    auto odd = std::make_shared<SavingData>();
    auto item = std::make_shared<CraftItemData>();
    item->id = std::string("quote \" back \\ tab \t nul \0 end", 30);
    item->name = std::string("bad \xff\xfe and \xc3\xa9t\xc3\xa9 \x7f");
    odd->craftItemsList->push_back(item);
    records.emplace_back("odd strings", odd);
    for (const auto& [name, data] : records) {
        SCOPED_TRACE(name);
        for (const char* library : {SaveSerializer::kDefaultLibraryName.data(), test::kMirrorLibrary}) {
            std::string bytes = SaveSerializer(library).Write(*data);
            for (bool names : {false, true}) EXPECT_EQ(StreamText(bytes, names), RecordText(*data, names));
        }
    }
}

TEST(SaveJsonStream, PrintsTheRecordFromMonosFile) {
    // the platform's files read the same as ours (equal bytes are checked in the interop
    // tests); here the file's shared strings and empty item arrays matter
    std::string bytes = SaveSerializer(test::kMirrorLibrary).Write(*test::MakeSample("shared"));
    nrbf::ReadError error;
    auto data = SaveSerializer::Read(bytes, error);
    ASSERT_TRUE(data) << error.ToString();
    EXPECT_EQ(StreamText(bytes, false), RecordText(*data, false));
}

TEST(SaveJsonStream, DecidesLikeTheReaderOnDamagedFiles) {
    // cuts and overwrites all over the file: refused by both, or shown alike (the fuzzer
    // tries far more: fuzz/run-fuzz.sh)
    for (const char* sample : {"full"}) {
        SCOPED_TRACE(sample);
        std::string bytes = SaveSerializer().Write(*test::MakeSample(sample));
        int accepted = 0;
        for (size_t cut = 0; cut < bytes.size(); cut += 5) fuzz::CheckSavePrinter(bytes.substr(0, cut), nullptr);
        for (size_t i = 0; i < bytes.size(); i += 3) {
            for (unsigned char b : {0x00, 0xff}) {
                std::string damaged = bytes;
                damaged[i] = static_cast<char>(b);
                accepted += fuzz::CheckSaveReader(damaged);
            }
        }
        EXPECT_GT(accepted, 0);  // some overwrites only change a value
    }
}

TEST(SaveJsonStream, RefusedFilePrintsNothing) {
    // the damage lies past most of the records: the checking pass finds it first
    std::string bytes = SaveSerializer().Write(*test::MakeSample("full"));
    bytes.pop_back();  // no message end
    std::string text = "left over";
    nrbf::ReadError error;
    EXPECT_FALSE(SaveBytesToJsonText(bytes, SaveJsonOptions{}, text, error));
    EXPECT_TRUE(text.empty());
    EXPECT_NE(error.message.find("message end"), std::string::npos) << error.message;
}

TEST(SaveJsonStream, ErrorsQuoteFileBytesEscaped) {
    // a class name with a NUL and a byte that is not UTF-8: both readers name the class
    std::string bytes = SaveSerializer().Write(*test::MakeSample("full"));
    // the class records' own names (length 13), not the list's type names
    const std::string name = "\x0d" "CraftItemData";
    ASSERT_NE(bytes.find(name), std::string::npos);
    for (auto at = bytes.find(name); at != std::string::npos; at = bytes.find(name, at)) {
        bytes[at + 1] = '\0';
        bytes[at + 6] = '\xff';
    }
    nrbf::ReadError readerError, printerError;
    std::string text;
    ASSERT_FALSE(SaveSerializer::Read(bytes, readerError));
    ASSERT_FALSE(SaveBytesToJsonText(bytes, SaveJsonOptions{}, text, printerError));
    for (const auto* e : {&readerError, &printerError}) {
        EXPECT_NE(e->message.find("\\x00raft\\xfftemData"), std::string::npos) << e->message;
        EXPECT_EQ(e->message.find('\0'), std::string::npos);
        EXPECT_EQ(e->message.find('\xff'), std::string::npos);
    }
}

}  // namespace
}  // namespace ash
