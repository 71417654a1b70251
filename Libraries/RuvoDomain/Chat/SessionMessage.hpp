/*
 * Defines a stored message and the role of its author. The role has a raw text for each case,
 * which its hash uses; the message compares through its field table and hashes through the shared
 * base.
 */
#pragma once

#include <RuvoDomain/Phantom.hpp>

#include <Platform/Foundation/JSONCoding.hpp>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace RuvoDomain {

enum class SessionMessageRole { user, assistant };

// A new role needs its pair here as well, as the enum alone gives it no text.
constexpr auto rawValues(SessionMessageRole) {
    return std::to_array<std::pair<SessionMessageRole, std::string_view>>(
        {{SessionMessageRole::user, "user"}, {SessionMessageRole::assistant, "assistant"}});
}

/// One harness message as the chat database keeps it; `content` is the JSON text of its content blocks.
///
/// JSON: {"id":…,"chatID":…,"createdAt":…,"role":…,"content":…}, all required.
struct SessionMessage {
    Phantom<AnyChatMessage, UUID> id;
    Phantom<Chat, UUID> chatID;
    Platform::Foundation::Date createdAt;
    SessionMessageRole role;
    // Held as plain text and not parsed here, so two contents that differ just in JSON spacing are
    // unequal.
    std::string content;

    static constexpr auto fields = [] {
        using namespace Platform::Foundation;
        return fieldTable<TextEquality::canonical>(
            field("id", &SessionMessage::id), field("chatID", &SessionMessage::chatID),
            field("createdAt", &SessionMessage::createdAt), field("role", &SessionMessage::role),
            field("content", &SessionMessage::content));
    }();
    template <std::same_as<SessionMessage> Same>
    friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
};

} // namespace RuvoDomain

// Hashes the raw text instead of the enum's number, so reordering the roles does not affect it. It
// must be declared before anything instantiates std::hash for the role.
template <> struct std::hash<RuvoDomain::SessionMessageRole> {
    std::size_t operator()(RuvoDomain::SessionMessageRole role) const noexcept {
        return std::hash<std::string_view>{}(Platform::Foundation::rawValue(role));
    }
};

template <>
struct std::hash<RuvoDomain::SessionMessage> : Platform::Foundation::FieldTableHash<RuvoDomain::SessionMessage> {};
