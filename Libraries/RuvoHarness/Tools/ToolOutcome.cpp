/*
 * Builds the success and failure outcomes of a tool call, flattens their content, and hashes
 * outcomes and statuses over the fields their equality compares.
 */
#include <RuvoHarness/Tools/ToolOutcome.hpp>

#include <RuvoHarness/Model/SharedJSONCoders.hpp>

#include <Platform/Foundation/Hasher.hpp>

namespace RuvoHarness {

ToolOutcome ToolOutcome::success(std::string text, std::optional<JSONValue::Object> metadata) {
    return ToolOutcome{Status::success(), {ToolResult::text(std::move(text))}, std::move(metadata)};
}

ToolOutcome ToolOutcome::success(std::vector<ToolResult> blocks, std::optional<JSONValue::Object> metadata) {
    return ToolOutcome{Status::success(), std::move(blocks), std::move(metadata)};
}

ToolOutcome ToolOutcome::failure(ToolResultFailure::Kind kind, std::string message, bool recoverable,
                                 std::optional<JSONValue::Object> metadata) {
    // The message is copied rather than moved, because the failure description and the text part
    // both need it; moving it into the first could leave the second without its text.
    return ToolOutcome{Status::failure(ToolResultFailure(std::move(kind), message, recoverable)),
                       {ToolResult::text(message)},
                       std::move(metadata)};
}

std::string ToolOutcome::content() const {
    return flattenedContent(blocks);
}

} // namespace RuvoHarness

std::size_t
std::hash<RuvoHarness::ToolOutcome::Status>::operator()(const RuvoHarness::ToolOutcome::Status& status) const noexcept {
    Platform::Foundation::Hasher hasher;
    hasher.combine(status.kind());
    // ifFailure() is null for both success and cancelled, so the kind alone tells those two apart
    // in the hash.
    if (const auto* failure = status.ifFailure()) {
        hasher.combine(*failure);
    }
    return hasher.finalize();
}

std::size_t std::hash<RuvoHarness::ToolOutcome>::operator()(const RuvoHarness::ToolOutcome& outcome) const noexcept {
    return Platform::Foundation::hashValues(outcome.status, outcome.blocks, outcome.metadata);
}
