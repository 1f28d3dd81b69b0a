/*
 * Converts between a SavingData and its file bytes. Writing goes through one writer kept for the
 * object's life, which holds a raw pointer to the schema; reading is static and uses neither,
 * parsing the bytes into a graph and decoding from its root.
 */
#include "persistence/SaveSerializer.h"

#include "persistence/SaveCodecs.h"

namespace ash {

// schema_ is declared before writer_, so the schema gets the name before the writer's initialiser
// moves it away.
SaveSerializer::SaveSerializer(std::string libraryName)
    : schema_(std::make_unique<save::Schema>(libraryName)),
      writer_(std::make_unique<nrbf::Writer>(std::move(libraryName))) {
    writer_->SetContext(schema_.get());
}

SaveSerializer::~SaveSerializer() = default;

const std::string& SaveSerializer::libraryName() const { return schema_->libraryName(); }

void SaveSerializer::SetLibraryName(std::string libraryName) {
    if (libraryName == schema_->libraryName()) return;
    // This frees the schema the writer still points at, so SetContext must follow before the next
    // Write.
    schema_ = std::make_unique<save::Schema>(libraryName);
    writer_->SetLibraryName(std::move(libraryName));
    writer_->SetContext(schema_.get());
}

std::string SaveSerializer::Write(const SavingData& data) {
    std::string out;
    Write(data, out);
    return out;
}

void SaveSerializer::Write(const SavingData& data, std::string& out) {
    writer_->Serialize(&data, &save::WriteRecordObject<SavingData>, out);
}

std::shared_ptr<SavingData> SaveSerializer::Read(std::string_view bytes, nrbf::ReadError& error) {
    nrbf::Graph graph;
    if (!graph.Parse(bytes, error)) return nullptr;
    save::ReadCtx ctx(graph);
    nrbf::Graph::Value root;
    root.kind = nrbf::Graph::ValueKind::Object;
    root.record = graph.root();
    // Carries the root's byte position along with the value.
    root.offset = graph.record(graph.root()).offset;
    std::shared_ptr<SavingData> data;
    save::Path path{nullptr, "SavingData"};
    // the root is read like any record reference, so it is checked the same way
    if (!save::Codec<std::shared_ptr<SavingData>>::Read(ctx, root, data, path)) {
        error = ctx.error;
        return nullptr;
    }
    return data;
}

}  // namespace ash
