#pragma once

#include <Platform/Foundation/JSONValue.hpp>

#include <optional>
#include <string>
#include <variant>

namespace Platform::SkillServer {

/// The structured content of an outcome: JSON bytes, or a document that stands for the bytes it encodes to (with
/// the default JSON encoder, "{}" when it cannot be encoded). A document goes into the MCP answer as the tree its
/// bytes read back as, without the bytes being written and read.
class StructuredContent {
public:
    StructuredContent() = default;
    StructuredContent(std::string bytes) : form_(std::move(bytes)) {}
    StructuredContent(const char* bytes) : form_(std::string(bytes)) {}

    [[nodiscard]] static StructuredContent document(Foundation::JSONValue document) {
        StructuredContent content;
        content.form_ = std::move(document);
        return content;
    }

    /// The JSON bytes.
    [[nodiscard]] std::string bytes() const;
    /// What the bytes read as; none when they are no JSON.
    [[nodiscard]] std::optional<Foundation::JSONValue> value() &&;

    friend bool operator==(const StructuredContent& a, const StructuredContent& b) { return a.bytes() == b.bytes(); }

private:
    std::variant<std::string, Foundation::JSONValue> form_;
};

/// The answer to one tool call: the text content, the structured content and the error flag.
struct ToolCallOutcome {
    std::string text;
    StructuredContent structuredContent;
    bool isError = false;

    friend bool operator==(const ToolCallOutcome&, const ToolCallOutcome&) = default;
};

} // namespace Platform::SkillServer
