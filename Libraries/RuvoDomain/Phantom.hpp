#pragma once

#include <Platform/Foundation/JSONCoding.hpp>
#include <Platform/Foundation/UUID.hpp>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace RuvoDomain {

using UUID = Platform::Foundation::UUID;

class Chat;
class TurnEvent;
class AnyChatMessage;
class ConfirmationCard;
class FolderCard;
class ToolCall;

/// A typed identifier: a value (a UUID, or a string for tool calls) tagged with the type it identifies, so that a
/// chat identifier and a turn identifier never mix. The tag is never stored, compared or written. A string value
/// compares as Unicode text.
///
/// JSON: {"value": <the value's own form>}; other keys are ignored on reading.
template <typename Tag, typename Value> class Phantom {
public:
    explicit Phantom(Value value) : value_(std::move(value)) {}

    [[nodiscard]] const Value& value() const { return value_; }

    template <std::same_as<Phantom> Same>
    friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }

private:
    Value value_;

public:
    static constexpr auto fields = [] {
        using namespace Platform::Foundation;
        return fieldTable<TextEquality::canonical>(field("value", &Phantom::value_));
    }();
};

/// The name an identifier's tag or value type goes by in printed identifiers.
template <typename T> inline constexpr std::string_view printedTypeName = std::string_view();
template <> inline constexpr std::string_view printedTypeName<Chat> = "Chat";
template <> inline constexpr std::string_view printedTypeName<TurnEvent> = "TurnEvent";
template <> inline constexpr std::string_view printedTypeName<AnyChatMessage> = "AnyChatMessage";
template <> inline constexpr std::string_view printedTypeName<ConfirmationCard> = "ConfirmationCard";
template <> inline constexpr std::string_view printedTypeName<FolderCard> = "FolderCard";
template <> inline constexpr std::string_view printedTypeName<ToolCall> = "ToolCall";
template <> inline constexpr std::string_view printedTypeName<UUID> = "UUID";
template <> inline constexpr std::string_view printedTypeName<std::string> = "String";

namespace detail {
[[nodiscard]] std::string printedIdentifier(std::string_view tag, std::string_view valueType, std::string_view value,
                                            bool quoted);
} // namespace detail

/// The identifier as logs print it: "Phantom<Chat, UUID>(value: E621E1F8-C36C-495A-93FC-0C247A3E6E5F)"; a string
/// value is quoted, "Phantom<ToolCall, String>(value: \"call_1\")".
template <typename Tag, typename Value> [[nodiscard]] std::string describing(const Phantom<Tag, Value>& identifier) {
    static_assert(!printedTypeName<Tag>.empty() && !printedTypeName<Value>.empty(), "no printed name for the type");
    if constexpr (std::is_same_v<Value, std::string>) {
        return detail::printedIdentifier(printedTypeName<Tag>, printedTypeName<Value>, identifier.value(), true);
    } else {
        return detail::printedIdentifier(printedTypeName<Tag>, printedTypeName<Value>, identifier.value().uuidString(),
                                         false);
    }
}

} // namespace RuvoDomain

template <typename Tag, typename Value>
struct std::hash<RuvoDomain::Phantom<Tag, Value>>
    : Platform::Foundation::FieldTableHash<RuvoDomain::Phantom<Tag, Value>> {};
