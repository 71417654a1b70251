#pragma once

#include <Platform/Foundation/JSONValue.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace Platform::MCP {

/// A JSON-RPC request identifier, kept as the peer sent it: an integer or a string.
class RequestID {
public:
    RequestID(std::int64_t value) : value_(value) {}
    RequestID(std::string value) : value_(std::move(value)) {}
    RequestID(const char* value) : value_(std::string(value)) {}

    /// The identifier a JSON value holds, when it is an integer or a string.
    [[nodiscard]] static std::optional<RequestID> from(const Foundation::JSONValue& value);

    [[nodiscard]] const std::variant<std::int64_t, std::string>& value() const noexcept { return value_; }
    [[nodiscard]] Foundation::JSONValue json() const;

    friend bool operator==(const RequestID&, const RequestID&) = default;

private:
    std::variant<std::int64_t, std::string> value_;
};

} // namespace Platform::MCP

template <> struct std::hash<Platform::MCP::RequestID> {
    std::size_t operator()(const Platform::MCP::RequestID& id) const {
        return std::hash<std::variant<std::int64_t, std::string>>{}(id.value());
    }
};
