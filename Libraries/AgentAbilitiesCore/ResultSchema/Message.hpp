/*
 * Defines the text-only answer as a value whose key table serves both equality and the hash. None
 * of its keys is optional, so an empty text still keeps its `message` key.
 */
#pragma once

#include <AgentAbilitiesCore/ResultSchema/ResultSchemaV2.hpp>

#include <Platform/Foundation/FieldTable.hpp>

#include <cstdint>
#include <string>

namespace AgentAbilitiesCore::ResultSchemaV2 {

/// A capability answer that is text alone (kind "message").
struct Message {
    static constexpr Kind staticKind = Kind::message;

    std::int64_t schemaVersion = version;
    Kind kind = staticKind;
    /// The answer's text, unchanged.
    std::string message{};

    static constexpr auto fields = [] {
        using namespace Platform::Foundation;
        return fieldTable<TextEquality::exact>(field("schema_version", &Message::schemaVersion),
                                               field("kind", &Message::kind), field("message", &Message::message));
    }();
    // Same is deduced as exactly Message, so a string or another type that could convert does not
    // compare through this operator.
    template <std::same_as<Message> Same>
    friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
};

} // namespace AgentAbilitiesCore::ResultSchemaV2

template <>
struct std::hash<AgentAbilitiesCore::ResultSchemaV2::Message>
    : Platform::Foundation::FieldTableHash<AgentAbilitiesCore::ResultSchemaV2::Message> {};
