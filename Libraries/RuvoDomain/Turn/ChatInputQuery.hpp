/*
 * Wraps the two ways to start a turn in one variant, so callers can pass, compare and hash either
 * as a single value. A reader asks for the kind it expects and gets a null pointer if the other is
 * held.
 */
#pragma once

#include <RuvoDomain/Turn/DirectToolCall.hpp>
#include <RuvoDomain/Turn/UserQuery.hpp>

#include <Platform/Foundation/JSONCoding.hpp>

#include <cstddef>
#include <functional>
#include <variant>

namespace RuvoDomain {

/// What starts a turn: a user query or a direct tool call.
///
/// JSON: {"userQuery":{"_0":…}} or {"directToolCall":{"_0":…}}.
class ChatInputQuery {
public:
    using Value = std::variant<UserQuery, DirectToolCall>;

    // None of the constructors is explicit, so a UserQuery or a DirectToolCall converts by itself
    // where a ChatInputQuery is expected.
    ChatInputQuery(Value value) : value_(std::move(value)) {}
    ChatInputQuery(UserQuery query) : value_(std::move(query)) {}
    ChatInputQuery(DirectToolCall call) : value_(std::move(call)) {}

    [[nodiscard]] const Value& value() const { return value_; }
    // The pointer refers into this object, so it must not outlive it or be used after a new value
    // is assigned.
    [[nodiscard]] const UserQuery* userQuery() const { return std::get_if<UserQuery>(&value_); }
    [[nodiscard]] const DirectToolCall* directToolCall() const { return std::get_if<DirectToolCall>(&value_); }

    // Variant equality compares the held kind first, so a query never equals a tool call.
    friend bool operator==(const ChatInputQuery&, const ChatInputQuery&) = default;

    void encode(Platform::Foundation::Encoder& encoder) const;
    static ChatInputQuery decode(const Platform::Foundation::Decoder& decoder);

private:
    Value value_;
};

} // namespace RuvoDomain

template <> struct std::hash<RuvoDomain::ChatInputQuery> {
    std::size_t operator()(const RuvoDomain::ChatInputQuery& query) const {
        return Platform::Foundation::hashValues(query.value());
    }
};
