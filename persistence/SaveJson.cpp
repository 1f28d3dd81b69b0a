/*
 * Converts the save record to and from JSON by handing both directions to the shared record
 * codecs.
 */
#include "persistence/SaveJson.h"

#include "persistence/SaveCodecs.h"

namespace ash {

nlohmann::ordered_json SaveToJson(const SavingData& data, const SaveJsonOptions& options) {
    save::JsonOptions o;
    o.names = options.names;
    return save::RecordToJson(data, o);
}

std::shared_ptr<SavingData> SaveFromJson(const nlohmann::ordered_json& json, std::string& error) {
    auto data = std::make_shared<SavingData>();
    save::JsonCtx ctx;
    save::Path root{nullptr, {}};
    // Whatever was filled in before a misfit is dropped with `data`, so no partial record gets
    // out.
    if (!save::RecordFromJson(json, *data, ctx, root)) {
        error = ctx.error;
        return nullptr;
    }
    return data;
}

}  // namespace ash
