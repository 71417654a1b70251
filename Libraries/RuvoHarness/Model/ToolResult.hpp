#pragma once

#include <Platform/Foundation/Coding.hpp>

#include <RuvoHarness/Model/BinaryReferenceBlock.hpp>
#include <RuvoHarness/Model/JSONValue.hpp>
#include <RuvoHarness/Model/UnknownBlock.hpp>

#include <cstddef>
#include <string>
#include <variant>
#include <vector>

namespace RuvoHarness {

/// One part of a tool result: text, a JSON object, an image file, or a part of a kind this build does not know.
class ToolResult {
public:
    /// The cases in declaration order; the order feeds hashing.
    enum class Case { text, json, image, unknown };

    [[nodiscard]] static ToolResult text(std::string text) { return ToolResult(std::move(text)); }
    [[nodiscard]] static ToolResult json(JSONValue::Object object) { return ToolResult(std::move(object)); }
    [[nodiscard]] static ToolResult image(BinaryReferenceBlock image) { return ToolResult(std::move(image)); }
    [[nodiscard]] static ToolResult unknown(UnknownBlock block) { return ToolResult(std::move(block)); }

    [[nodiscard]] Case kind() const { return static_cast<Case>(payload_.index()); }
    [[nodiscard]] const std::string* ifText() const { return std::get_if<std::string>(&payload_); }
    [[nodiscard]] const JSONValue::Object* ifJSON() const { return std::get_if<JSONValue::Object>(&payload_); }
    [[nodiscard]] const BinaryReferenceBlock* ifImage() const { return std::get_if<BinaryReferenceBlock>(&payload_); }
    [[nodiscard]] const UnknownBlock* ifUnknown() const { return std::get_if<UnknownBlock>(&payload_); }

    /// The part as text: the text itself, the object as JSON written by `encoder` ("{}" when that fails),
    /// "[image]" or "[unsupported content]".
    [[nodiscard]] std::string flattened(const Platform::Foundation::JSONEncoder& encoder) const;

    void encode(Platform::Foundation::Encoder& encoder) const;
    [[nodiscard]] static ToolResult decode(const Platform::Foundation::Decoder& decoder);

    friend bool operator==(const ToolResult&, const ToolResult&) = default;

private:
    using Payload = std::variant<std::string, JSONValue::Object, BinaryReferenceBlock, UnknownBlock>;
    explicit ToolResult(Payload payload) : payload_(std::move(payload)) {}

    Payload payload_;
};

/// The parts flattened with the shared encoder, one line feed between neighbours.
[[nodiscard]] std::string flattenedContent(const std::vector<ToolResult>& parts);

} // namespace RuvoHarness

template <> struct std::hash<RuvoHarness::ToolResult> {
    std::size_t operator()(const RuvoHarness::ToolResult& part) const noexcept;
};
