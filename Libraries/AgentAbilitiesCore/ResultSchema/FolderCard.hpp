#pragma once

#include <AgentAbilitiesCore/Outputs/FolderCard.hpp>
#include <AgentAbilitiesCore/ResultSchema/ResultSchemaV2.hpp>

#include <Platform/Foundation/FieldTable.hpp>

#include <cstdint>

namespace AgentAbilitiesCore::ResultSchemaV2 {

/// Which folder card was asked for and whether the host showed it (kind "folder_card"); the card itself goes to the
/// chat through the host's card port.
struct FolderCard {
    static constexpr Kind staticKind = Kind::folderCard;

    std::int64_t schemaVersion = version;
    Kind kind = staticKind;
    AgentAbilitiesCore::FolderCard::Kind card = AgentAbilitiesCore::FolderCard::Kind::folder;
    bool isShown = false;

    static constexpr auto fields = [] {
        using namespace Platform::Foundation;
        return fieldTable<TextEquality::exact>(field("schema_version", &FolderCard::schemaVersion),
                                               field("kind", &FolderCard::kind), field("card", &FolderCard::card),
                                               field("is_shown", &FolderCard::isShown));
    }();
    template <std::same_as<FolderCard> Same>
    friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
};

} // namespace AgentAbilitiesCore::ResultSchemaV2

template <>
struct std::hash<AgentAbilitiesCore::ResultSchemaV2::FolderCard>
    : Platform::Foundation::FieldTableHash<AgentAbilitiesCore::ResultSchemaV2::FolderCard> {};
