/*
 * Builds tool result blocks from a tool's outcome or from plain text, and stores, loads and hashes
 * them. Both constructors here delegate to the four-argument one in the class, which sets the
 * members. A status is written as an object tagged by "type", with a failure's members laid beside
 * the tag and read back from that same object. The text form is not stored: content() flattens the
 * parts on each call.
 */
#include <RuvoHarness/Model/ToolResultBlock.hpp>

#include <RuvoHarness/Model/SharedJSONCoders.hpp>

#include <Platform/Foundation/Decoder.hpp>
#include <Platform/Foundation/Encoder.hpp>
#include <Platform/Foundation/Hasher.hpp>

#include <array>

namespace RuvoHarness {

namespace {

// Never yields `interrupted`; that status comes from its own factory or from decode().
ToolResultBlock::Status statusOf(const ToolOutcome::Status& status) {
    switch (status.kind()) {
    case ToolOutcome::Status::Case::success:
        return ToolResultBlock::Status::success();
    case ToolOutcome::Status::Case::failure:
        return ToolResultBlock::Status::failure(*status.ifFailure());
    case ToolOutcome::Status::Case::cancelled:
        break;
    }
    return ToolResultBlock::Status::cancelled();
}

// Indexed by Status::Case, so the order must follow the enum: `cancelled` has value 2 and picks
// "cancelled". Status::decode() compares with the same words as literals, so a renamed status must
// change in both places.
constexpr std::array<std::string_view, 4> statusNames{"success", "failure", "cancelled", "interrupted"};

} // namespace

ToolResultBlock::ToolResultBlock(std::string toolUseId, ToolOutcome outcome)
    : ToolResultBlock(std::move(toolUseId), statusOf(outcome.status), std::move(outcome.blocks),
                      std::move(outcome.metadata)) {}

// The content is copied into both the failure and the text part. Arguments are evaluated in no
// fixed order, so a move in one could empty the string before the other reads it.
ToolResultBlock::ToolResultBlock(std::string toolUseId, std::string content, bool isError,
                                 std::optional<JSONValue::Object> metadata)
    : ToolResultBlock(std::move(toolUseId),
                      isError ? Status::failure(ToolResultFailure(ToolResultFailure::Kind::unknown, content, false))
                              : Status::success(),
                      {ToolResult::text(content)}, std::move(metadata)) {}

std::string ToolResultBlock::content() const {
    return flattenedContent(blocks);
}

void ToolResultBlock::Status::encode(Platform::Foundation::Encoder& encoder) const {
    auto container = encoder.container();
    container.encode("type", statusNames[static_cast<std::size_t>(case_)]);
    if (failure_) {
        container.encode("kind", failure_->kind());
        container.encode("message", failure_->message());
        container.encode("recoverable", failure_->recoverable());
    }
}

ToolResultBlock::Status ToolResultBlock::Status::decode(const Platform::Foundation::Decoder& decoder) {
    auto container = decoder.container();
    auto type = container.decode<std::string>("type");
    if (type == "success") {
        return success();
    }
    if (type == "failure") {
        return failure(ToolResultFailure::fields.decode(decoder));
    }
    if (type == "cancelled") {
        return cancelled();
    }
    if (type == "interrupted") {
        return interrupted();
    }
    // A tool result part of an unfamiliar type is kept, but an unfamiliar status makes loading
    // fail.
    throw container.dataCorruptedError("type", "Unknown tool result status `" + type + "`");
}

void ToolResultBlock::encode(Platform::Foundation::Encoder& encoder) const {
    auto container = encoder.container();
    container.encode("blocks", blocks);
    container.encode("status", status);
    container.encode("toolUseId", toolUseId);
    // An empty object is still written, so it loads as empty and not as absent.
    container.encodeIfPresent("metadata", metadata);
}

ToolResultBlock ToolResultBlock::decode(const Platform::Foundation::Decoder& decoder) {
    auto container = decoder.container();
    return ToolResultBlock(container.decode<std::string>("toolUseId"), container.decode<Status>("status"),
                           container.decode<std::vector<ToolResult>>("blocks"),
                           container.decodeIfPresent<JSONValue::Object>("metadata"));
}

} // namespace RuvoHarness

std::size_t std::hash<RuvoHarness::ToolResultBlock::Status>::operator()(
    const RuvoHarness::ToolResultBlock::Status& status) const noexcept {
    Platform::Foundation::Hasher hasher;
    hasher.combine(status.kind());
    if (const auto* failure = status.ifFailure()) {
        hasher.combine(*failure);
    }
    return hasher.finalize();
}

std::size_t
std::hash<RuvoHarness::ToolResultBlock>::operator()(const RuvoHarness::ToolResultBlock& block) const noexcept {
    // Covers the same four members that operator== compares, so equal blocks hash alike.
    return Platform::Foundation::hashValues(block.blocks, block.status, block.toolUseId, block.metadata);
}
