#pragma once

#include <Platform/Foundation/Coding.hpp>

#include <RuvoHarness/Model/BinaryReferenceBlock.hpp>
#include <RuvoHarness/Model/CompactionSummaryBlock.hpp>
#include <RuvoHarness/Model/FileReferenceBlock.hpp>
#include <RuvoHarness/Model/ReasoningBlock.hpp>
#include <RuvoHarness/Model/SkillBlock.hpp>
#include <RuvoHarness/Model/TextBlock.hpp>
#include <RuvoHarness/Model/ToolResultBlock.hpp>
#include <RuvoHarness/Model/ToolUseBlock.hpp>
#include <RuvoHarness/Model/TurnSealBlock.hpp>
#include <RuvoHarness/Model/UnknownBlock.hpp>

#include <cstddef>
#include <utility>
#include <variant>

namespace RuvoHarness {

class MessageRequestAttachment;

/// One block of a conversation message, stored as `{"type": …, "payload": …}`. A block of a type this build does not
/// know is kept as an `UnknownBlock` and written back with its type and payload.
class ContentBlock {
public:
    /// The cases in declaration order; the order feeds hashing.
    enum class Case {
        binaryReference,
        compactionSummary,
        fileReference,
        reasoning,
        skill,
        text,
        toolResult,
        toolUse,
        turnSeal,
        unknown,
    };

    ContentBlock(BinaryReferenceBlock block) : payload_(std::move(block)) {}
    ContentBlock(CompactionSummaryBlock block) : payload_(std::move(block)) {}
    ContentBlock(FileReferenceBlock block) : payload_(std::move(block)) {}
    ContentBlock(ReasoningBlock block) : payload_(std::move(block)) {}
    ContentBlock(SkillBlock block) : payload_(std::move(block)) {}
    ContentBlock(TextBlock block) : payload_(std::move(block)) {}
    ContentBlock(ToolResultBlock block) : payload_(std::move(block)) {}
    ContentBlock(ToolUseBlock block) : payload_(std::move(block)) {}
    ContentBlock(TurnSealBlock block) : payload_(std::move(block)) {}
    ContentBlock(UnknownBlock block) : payload_(std::move(block)) {}
    /// A file attachment of a request becomes a file reference to its URL.
    explicit ContentBlock(const MessageRequestAttachment& attachment);

    [[nodiscard]] Case kind() const { return static_cast<Case>(payload_.index()); }

    [[nodiscard]] bool isBinaryReference() const { return kind() == Case::binaryReference; }
    [[nodiscard]] bool isCompactionSummary() const { return kind() == Case::compactionSummary; }
    [[nodiscard]] bool isFileReference() const { return kind() == Case::fileReference; }
    [[nodiscard]] bool isReasoning() const { return kind() == Case::reasoning; }
    [[nodiscard]] bool isSkill() const { return kind() == Case::skill; }
    [[nodiscard]] bool isText() const { return kind() == Case::text; }
    [[nodiscard]] bool isToolResult() const { return kind() == Case::toolResult; }
    [[nodiscard]] bool isToolUse() const { return kind() == Case::toolUse; }
    [[nodiscard]] bool isTurnSeal() const { return kind() == Case::turnSeal; }
    [[nodiscard]] bool isUnknown() const { return kind() == Case::unknown; }

    /// The payload when the block is of that case, else null.
    template <typename Block> [[nodiscard]] const Block* as() const { return std::get_if<Block>(&payload_); }
    /// Calls `visitor` with the payload.
    template <typename Visitor> decltype(auto) visit(Visitor&& visitor) const {
        return std::visit(std::forward<Visitor>(visitor), payload_);
    }

    void encode(Platform::Foundation::Encoder& encoder) const;
    [[nodiscard]] static ContentBlock decode(const Platform::Foundation::Decoder& decoder);

    friend bool operator==(const ContentBlock&, const ContentBlock&) = default;

private:
    std::variant<BinaryReferenceBlock, CompactionSummaryBlock, FileReferenceBlock, ReasoningBlock, SkillBlock,
                 TextBlock, ToolResultBlock, ToolUseBlock, TurnSealBlock, UnknownBlock>
        payload_;
};

} // namespace RuvoHarness

template <> struct std::hash<RuvoHarness::ContentBlock> {
    std::size_t operator()(const RuvoHarness::ContentBlock& block) const noexcept;
};
