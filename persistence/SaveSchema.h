/*
 * Turns the saved records into compile-time tables that generic code can walk without knowing any
 * record by name. ASH_SAVE_FIELD makes a FieldDef that ties a member's spelling to a pointer to
 * it, RecordTraits gathers these into one tuple per record, and ForEachField hands them to a
 * callback one after another. The callback gets the value itself through FieldDef::Get, on a
 * record it already holds. The tables keep no state and nothing checks them against the structs,
 * so a member left out of its tuple still compiles but is not visited.
 */
#pragma once
/// One descriptor table per saved record: each field's name and member, in declaration
/// (= file) order; the member's C++ type selects how it is written, read and shown as JSON
/// (SaveCodecs.h). The NRBF writer, the NRBF reader and the JSON form all walk these
/// tables, so a field cannot be written in one order and read in another.

#include <string_view>
#include <tuple>

#include "persistence/SaveRecords.h"

namespace ash::save {

/// One field: its name and, as a template argument, the member it stands for.
template <auto Member>
struct FieldDef;

// Takes the pointer to member apart: FieldDef<&CraftItemData::level> deduces R = CraftItemData and
// T = int32_t, so callers need not spell either. The primary template is only declared, so an
// argument that is not a pointer to member does not compile.
template <typename R, typename T, T R::*Member>
struct FieldDef<Member> {
    using Record = R;
    using Type = T;
    // Views the string literal made by the macro, which lives as long as the program, so the view
    // cannot dangle.
    std::string_view name;
    // Returns a reference so that a reader can fill the member in place; the const overload gives
    // the same access for writing and showing.
    static T& Get(R& r) { return r.*Member; }
    static const T& Get(const R& r) { return r.*Member; }
};

// The name comes from the member's spelling: ASH_SAVE_FIELD(CraftItemData, level) becomes
// FieldDef<&CraftItemData::level>{"level"}. Renaming a C++ member therefore renames the field in
// the table too.
#define ASH_SAVE_FIELD(R, m) ::ash::save::FieldDef<&R::m>{#m}

/// The class name a record has in the file, whether it is a value type (written inline)
/// and its fields in order. Specialised once per record below.
template <typename R>
struct RecordTraits;

template <>
struct RecordTraits<CollectablesItemCount> {
    // Class names are separate literals, so unlike a field's name this one stays the same when the
    // C++ class is renamed.
    static constexpr std::string_view className = "CollectablesItemCount";
    // The lists hold these by value in memory, yet false says that the file does not write them
    // inline; the flag describes the file, not the C++ layout.
    static constexpr bool valueType = false;
    // A constexpr static member is implicitly inline, so many sources can include this header
    // without a separate definition of the tuple.
    static constexpr auto fields = std::make_tuple(ASH_SAVE_FIELD(CollectablesItemCount, resourceType),
                                                   ASH_SAVE_FIELD(CollectablesItemCount, count));
};

template <>
struct RecordTraits<Vector3Serialized> {
    static constexpr std::string_view className = "Vector3Serialized";
    // The one record here that is written inline: a pos or rot puts its x, y and z inside the
    // record that owns it.
    static constexpr bool valueType = true;
    static constexpr auto fields = std::make_tuple(ASH_SAVE_FIELD(Vector3Serialized, x),
                                                   ASH_SAVE_FIELD(Vector3Serialized, y),
                                                   ASH_SAVE_FIELD(Vector3Serialized, z));
};

template <>
struct RecordTraits<CraftItemData> {
    static constexpr std::string_view className = "CraftItemData";
    static constexpr bool valueType = false;
    // Mixes an int, a shared list, a bool and two optional strings; each entry keeps its own type
    // through FieldDef::Type, which is why a tuple is used and not an array.
    static constexpr auto fields = std::make_tuple(
        ASH_SAVE_FIELD(CraftItemData, level), ASH_SAVE_FIELD(CraftItemData, collectedList),
        ASH_SAVE_FIELD(CraftItemData, isInImproveProgress), ASH_SAVE_FIELD(CraftItemData, id),
        ASH_SAVE_FIELD(CraftItemData, name));
};

template <>
struct RecordTraits<CollectorData> {
    static constexpr std::string_view className = "CollectorData";
    static constexpr bool valueType = false;
    static constexpr auto fields = std::make_tuple(
        ASH_SAVE_FIELD(CollectorData, prefabIndex), ASH_SAVE_FIELD(CollectorData, isEnable),
        ASH_SAVE_FIELD(CollectorData, hairIndex), ASH_SAVE_FIELD(CollectorData, pos),
        ASH_SAVE_FIELD(CollectorData, id));
};

template <>
struct RecordTraits<CollectorCraftData> {
    static constexpr std::string_view className = "CollectorCraftData";
    static constexpr bool valueType = false;
    // All the members are int32_t, so the compiler cannot notice two swapped entries or one listed
    // twice. Compare with the struct by eye after a change.
    static constexpr auto fields = std::make_tuple(
        ASH_SAVE_FIELD(CollectorCraftData, movementLevel), ASH_SAVE_FIELD(CollectorCraftData, craftLevel),
        ASH_SAVE_FIELD(CollectorCraftData, lootingLevel), ASH_SAVE_FIELD(CollectorCraftData, shovelWorkingLevel),
        ASH_SAVE_FIELD(CollectorCraftData, crowbarWorkingLevel),
        ASH_SAVE_FIELD(CollectorCraftData, picklockWorkingLevel),
        ASH_SAVE_FIELD(CollectorCraftData, canisterWorkingLevel),
        ASH_SAVE_FIELD(CollectorCraftData, expeditionLevel));
};

template <>
struct RecordTraits<LootContainerState> {
    static constexpr std::string_view className = "LootContainerState";
    static constexpr bool valueType = false;
    static constexpr auto fields = std::make_tuple(
        ASH_SAVE_FIELD(LootContainerState, id), ASH_SAVE_FIELD(LootContainerState, isHacked),
        ASH_SAVE_FIELD(LootContainerState, isEnable), ASH_SAVE_FIELD(LootContainerState, isVisible),
        ASH_SAVE_FIELD(LootContainerState, name));
};

template <>
struct RecordTraits<ResourceProducerState> {
    static constexpr std::string_view className = "ResourceProducerState";
    static constexpr bool valueType = false;
    // pos and rot share a type, as do the three strings, so here too only the order of the entries
    // tells them apart.
    static constexpr auto fields = std::make_tuple(
        ASH_SAVE_FIELD(ResourceProducerState, id), ASH_SAVE_FIELD(ResourceProducerState, isEnable),
        ASH_SAVE_FIELD(ResourceProducerState, isVisible), ASH_SAVE_FIELD(ResourceProducerState, level),
        ASH_SAVE_FIELD(ResourceProducerState, resourceGiven), ASH_SAVE_FIELD(ResourceProducerState, pos),
        ASH_SAVE_FIELD(ResourceProducerState, rot), ASH_SAVE_FIELD(ResourceProducerState, producerType),
        ASH_SAVE_FIELD(ResourceProducerState, resourcesList),
        ASH_SAVE_FIELD(ResourceProducerState, producerContainerId), ASH_SAVE_FIELD(ResourceProducerState, name));
};

template <>
struct RecordTraits<TransportState> {
    static constexpr std::string_view className = "TransportState";
    static constexpr bool valueType = false;
    static constexpr auto fields = std::make_tuple(
        ASH_SAVE_FIELD(TransportState, pos), ASH_SAVE_FIELD(TransportState, rot),
        ASH_SAVE_FIELD(TransportState, stateIndex), ASH_SAVE_FIELD(TransportState, collectorsIDsList),
        ASH_SAVE_FIELD(TransportState, id));
};

template <>
struct RecordTraits<AirdropData> {
    static constexpr std::string_view className = "AirdropData";
    static constexpr bool valueType = false;
    // The position and rotation are six plain floats here, not two Vector3Serialized, so they are
    // six separate fields of the record.
    static constexpr auto fields = std::make_tuple(
        ASH_SAVE_FIELD(AirdropData, posX), ASH_SAVE_FIELD(AirdropData, posY), ASH_SAVE_FIELD(AirdropData, posZ),
        ASH_SAVE_FIELD(AirdropData, rotX), ASH_SAVE_FIELD(AirdropData, rotY), ASH_SAVE_FIELD(AirdropData, rotZ),
        ASH_SAVE_FIELD(AirdropData, count), ASH_SAVE_FIELD(AirdropData, resourceType));
};

template <>
struct RecordTraits<SavingData> {
    static constexpr std::string_view className = "SavingData";
    static constexpr bool valueType = false;
    // The root table: the other records are reached from here, through the lists,
    // collectorCraftData and the members of those records.
    static constexpr auto fields = std::make_tuple(
        ASH_SAVE_FIELD(SavingData, craftItemsList), ASH_SAVE_FIELD(SavingData, collectorDatasList),
        ASH_SAVE_FIELD(SavingData, collectorCraftData), ASH_SAVE_FIELD(SavingData, lootContainersList),
        ASH_SAVE_FIELD(SavingData, resourceProducersList), ASH_SAVE_FIELD(SavingData, backpackCollectedResources),
        ASH_SAVE_FIELD(SavingData, tutorialStep), ASH_SAVE_FIELD(SavingData, rateUsCount),
        ASH_SAVE_FIELD(SavingData, lastDateRateUsShown), ASH_SAVE_FIELD(SavingData, isGDRPAccepted),
        ASH_SAVE_FIELD(SavingData, isSoundOn), ASH_SAVE_FIELD(SavingData, isMusicOn),
        ASH_SAVE_FIELD(SavingData, rateUsStarsCount), ASH_SAVE_FIELD(SavingData, sceneIndex),
        ASH_SAVE_FIELD(SavingData, startExpeditionDateTime), ASH_SAVE_FIELD(SavingData, transportStatesList),
        ASH_SAVE_FIELD(SavingData, airdropDatasList), ASH_SAVE_FIELD(SavingData, comicsCount));
};

/// Calls f(field) for each field of R, in order.
template <typename R, typename F>
void ForEachField(F&& f) {
    // The comma fold calls f from left to right, so the tuple's order is the visiting order. Each
    // field has its own type, so f must be generic, such as a lambda taking const auto&. Results
    // of f are dropped and the walk cannot stop early; a callback that can fail has to remember
    // that itself and skip the remaining fields.
    std::apply([&](const auto&... field) { (f(field), ...); }, RecordTraits<R>::fields);
}

}  // namespace ash::save
