#pragma once

#include <RuvoHarness/Tools/ToolOutcome.hpp>

#include <Platform/Foundation/JSONEncoder.hpp>

#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <string_view>

namespace RuvoHarness {

class SpanHandle;

/// Moves tool output that is too large for the model into a file of the session's tool-results cache and gives the
/// model a notice with the path, the size and a preview instead. No mutable state: one offloader may serve several
/// tasks at once.
class ToolResultOffloader {
public:
    ToolResultOffloader(std::int64_t thresholdTokens, std::int64_t previewChars);

    [[nodiscard]] std::int64_t thresholdTokens() const { return thresholdTokens_; }
    [[nodiscard]] std::int64_t previewChars() const { return previewChars_; }

    /// The outcome unchanged when its textual parts are estimated at no more than the threshold; otherwise their
    /// content written to a file (".json" for a single JSON part, else ".txt") and replaced by the notice, the
    /// other parts following in order. A failed write gives the model the truncated text instead and is recorded
    /// on `span`. Status and metadata stay. Never throws.
    [[nodiscard]] ToolOutcome offload(const ToolOutcome& outcome, std::string_view toolUseID,
                                      std::string_view sessionID, const std::shared_ptr<const SpanHandle>& span) const;

private:
    std::int64_t thresholdTokens_;
    std::int64_t previewChars_;
    /// Pretty-printed, sorted keys, "/" bare.
    Platform::Foundation::JSONEncoder prettyEncoder_;
};

/// The per-session caches of attachments and offloaded tool results.
namespace AttachmentCache {

/// Removes the session's attachment folder, then its tool-results folder, in a process of its own (`removeInChild`):
/// the caller never waits on a home that does not answer. Answers at once with the removal's end, true when both are
/// gone (a missing folder is no error); a removal that cannot be started is thrown (`SessionFileError`).
std::shared_future<bool> purge(std::string_view sessionID);

} // namespace AttachmentCache

} // namespace RuvoHarness
