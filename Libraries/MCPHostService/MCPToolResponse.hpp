#pragma once

#include <MCPHostService/MCPJSONValue.hpp>

#include <Platform/Foundation/FieldTable.hpp>

#include <optional>
#include <string>

namespace MCPHostService {

/// The answer of a tool handler. `code` and `displayText` are for a host that acts on them; they never reach the
/// MCP wire.
class MCPToolResponse {
    // Declared ahead of the field table, which points at them.
    std::string text_;
    std::optional<MCPJSONValue> structuredContent_;
    bool isError_;
    std::optional<std::string> code_;
    std::optional<std::string> displayText_;

public:
    MCPToolResponse(std::string text, std::optional<MCPJSONValue> structuredContent, bool isError,
                    std::optional<std::string> code, std::optional<std::string> displayText)
        : text_(std::move(text)), structuredContent_(std::move(structuredContent)), isError_(isError),
          code_(std::move(code)), displayText_(std::move(displayText)) {}

    /// The textual result for the model or agent.
    [[nodiscard]] const std::string& text() const noexcept { return text_; }
    /// The structured result document, when there is one.
    [[nodiscard]] const std::optional<MCPJSONValue>& structuredContent() const noexcept { return structuredContent_; }
    [[nodiscard]] bool isError() const noexcept { return isError_; }
    /// The snake_case failure code.
    [[nodiscard]] const std::optional<std::string>& code() const noexcept { return code_; }
    /// A failure text meant for the user.
    [[nodiscard]] const std::optional<std::string>& displayText() const noexcept { return displayText_; }

    static constexpr auto fields = [] {
        using namespace Platform::Foundation;
        return fieldTable<TextEquality::canonical>(
            field("text", &MCPToolResponse::text_),
            field("structuredContent", &MCPToolResponse::structuredContent_).omittedWhenAbsent(),
            field("isError", &MCPToolResponse::isError_), field("code", &MCPToolResponse::code_).omittedWhenAbsent(),
            field("displayText", &MCPToolResponse::displayText_).omittedWhenAbsent());
    }();
    template <std::same_as<MCPToolResponse> Same>
    friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
};

} // namespace MCPHostService

template <>
struct std::hash<MCPHostService::MCPToolResponse>
    : Platform::Foundation::FieldTableHash<MCPHostService::MCPToolResponse> {};
