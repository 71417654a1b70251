#pragma once

#include <CapabilityFront/FolderIntelligenceService/FolderIndexReader.hpp>

#include <Platform/Foundation/Date.hpp>

#include <cstdint>
#include <memory>
#include <optional>

namespace CapabilityFront {

/// What every quick look of one `answers` call spends: time until `deadline` on the reader's clock, and files.
struct FolderIndexReader::QuickLookBudget {
    Platform::Foundation::Date deadline;
    /// Lowered by each folder record's direct files; may go below 0.
    std::int64_t filesLeft = 0;
};

/// Everything one `answers` call owns; nothing of it outlives the call.
struct FolderIndexReader::AnswerCall {
    /// None when the index is off or could not be opened.
    FolderIndexReadConnection* index = nullptr;
    std::shared_ptr<const IndexPathPolicy> policy;
    /// Asked once per call.
    bool canReadProtectedFolders = false;
    bool includeChildren = false;
    Platform::Foundation::Date now;
    std::optional<Platform::Foundation::Date> trackingOrigin;
    QuickLookBudget budget;
};

} // namespace CapabilityFront
