#pragma once

#include <Platform/Foundation/Coding.hpp>

#include <RuvoHarness/Model/JSONValue.hpp>
#include <RuvoHarness/Model/ToolResult.hpp>
#include <RuvoHarness/Model/ToolResultFailure.hpp>
#include <RuvoHarness/Tools/ToolOutcome.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace RuvoHarness {

/// The answer to one tool call, tied to it by `toolUseId`.
struct ToolResultBlock {
    /// How the call ended.
    class Status {
    public:
        enum class Case { success, failure, cancelled, interrupted };

        [[nodiscard]] static Status success() { return Status(Case::success); }
        [[nodiscard]] static Status failure(ToolResultFailure failure) { return Status(std::move(failure)); }
        [[nodiscard]] static Status cancelled() { return Status(Case::cancelled); }
        [[nodiscard]] static Status interrupted() { return Status(Case::interrupted); }

        [[nodiscard]] Case kind() const { return case_; }
        /// The failure of a `failure` status.
        [[nodiscard]] const ToolResultFailure* ifFailure() const { return failure_ ? &*failure_ : nullptr; }

        /// An object tagged by "type"; a failure's members stand beside it.
        void encode(Platform::Foundation::Encoder& encoder) const;
        [[nodiscard]] static Status decode(const Platform::Foundation::Decoder& decoder);

        friend bool operator==(const Status&, const Status&) = default;

    private:
        explicit Status(Case kind) : case_(kind) {}
        explicit Status(ToolResultFailure failure) : case_(Case::failure), failure_(std::move(failure)) {}

        Case case_;
        std::optional<ToolResultFailure> failure_;
    };

    /// The parts of the result, in the order the tool gave them.
    std::vector<ToolResult> blocks;
    Status status = Status::success();
    /// The `id` of the tool use answered.
    std::string toolUseId;
    /// Kept with the result, not sent to the model; absent and empty are different values.
    std::optional<JSONValue::Object> metadata;

    ToolResultBlock(std::string toolUseId, Status status, std::vector<ToolResult> blocks,
                    std::optional<JSONValue::Object> metadata)
        : blocks(std::move(blocks)), status(std::move(status)), toolUseId(std::move(toolUseId)),
          metadata(std::move(metadata)) {}

    /// The block answering a call from the outcome its tool returned.
    ToolResultBlock(std::string toolUseId, ToolOutcome outcome);

    /// A one-part text result; an error becomes a failure of kind `unknown` with the content as its message.
    ToolResultBlock(std::string toolUseId, std::string content, bool isError,
                    std::optional<JSONValue::Object> metadata);

    /// The parts flattened with the shared encoder, one line feed between neighbours.
    [[nodiscard]] std::string content() const;
    /// True for every status but `success`.
    [[nodiscard]] bool isError() const { return status.kind() != Status::Case::success; }

    void encode(Platform::Foundation::Encoder& encoder) const;
    [[nodiscard]] static ToolResultBlock decode(const Platform::Foundation::Decoder& decoder);

    friend bool operator==(const ToolResultBlock&, const ToolResultBlock&) = default;
};

} // namespace RuvoHarness

template <> struct std::hash<RuvoHarness::ToolResultBlock::Status> {
    std::size_t operator()(const RuvoHarness::ToolResultBlock::Status& status) const noexcept;
};

template <> struct std::hash<RuvoHarness::ToolResultBlock> {
    std::size_t operator()(const RuvoHarness::ToolResultBlock& block) const noexcept;
};
