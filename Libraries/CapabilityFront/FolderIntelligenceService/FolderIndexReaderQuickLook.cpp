// The bounded walk on disk of a folder the index does not hold.
#include <CapabilityFront/FolderIntelligenceService/FolderIndexReader.hpp>

#include <CapabilityFront/FolderIntelligenceIndexing/FolderFileSystem.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/FolderStatReader.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/running/IndexPathPolicy.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/running/IndexWorkCancelled.hpp>
#include <CapabilityFront/FolderIntelligenceService/FolderIndexReaderCall.hpp>
#include <CapabilityFront/FolderIntelligenceService/FolderIndexReaderSupport.hpp>

#include <algorithm>

namespace CapabilityFront {

using FolderInsightServiceAPI::FolderQuickLook;
using Platform::Foundation::Date;
using namespace FolderIndexReaderSupport;

// Walks the tree depth first with an explicit stack, collects one record per folder, then merges
// them. It returns nullopt when the root cannot be measured, and the caller then gives a reason
// instead.
std::optional<FolderQuickLook> FolderIndexReader::quickLook(const std::string& path, AnswerCall& call) const {
    const std::string root = homeCasedPath(path);
    const bool canRead = call.canReadProtectedFolders;
    if (!canRead && protectedFolder(root)) {
        return std::nullopt;
    }
    const IndexPathPolicy& policy = *call.policy;
    QuickLookBudget& budget = call.budget;
    const FolderStatReader reader{fileSystem_, call.policy};
    // Passed to the stat reader as well, so the deadline can also interrupt the reading of a
    // single large folder.
    const FolderStatReader::CancellationCheck pastDeadline = [&] { return clock_() >= budget.deadline; };

    std::vector<std::string> stack{root};
    std::vector<FolderScanRecord> records;
    bool partial = false;
    while (!stack.empty()) {
        const std::string folder = std::move(stack.back());
        stack.pop_back();
        // Running out of files or time ends the walk but keeps what was gathered, marked as
        // partial.
        if (budget.filesLeft <= 0 || pastDeadline()) {
            partial = true;
            break;
        }
        const bool atomic = policy.isAtomic(folder);
        // An atomic folder is counted as a whole, so a protected folder inside could not be left
        // out of it.
        if (atomic && !canRead && containsProtectedFolder(folder)) {
            continue;
        }
        std::optional<FolderScanRecord> record;
        try {
            record = reader.record(folder, pastDeadline);
        } catch (const IndexWorkCancelled&) {
            partial = true;
            break;
        } catch (...) {
            // A folder that cannot be read is skipped along with everything below it, and the walk
            // goes on.
            continue;
        }
        if (!record) {
            continue;
        }
        // Charged after the folder is read, so one folder can overshoot: with 5 files left, a
        // folder of 100 brings it to -95 and the next round stops. The budget belongs to the whole
        // call, so later requests see it spent.
        budget.filesLeft -= record->directFileCount();
        records.push_back(std::move(*record));
        // The stat reader already counted everything inside a bundle or repository.
        if (atomic) {
            continue;
        }
        try {
            fileSystem_->listDirectory(folder, [&](std::string_view name, const FolderFileSystem::EntryValues* values) {
                // Links are not followed, which keeps the walk inside the tree and free of cycles.
                // Files are already in the folder's own record.
                if (!values || values->isSymbolicLink || !values->isDirectory) {
                    return;
                }
                std::string child = folder + "/" + std::string(name);
                if (IndexPathPolicy::isGitInternal(child) || policy.isExcluded(child) ||
                    (!canRead && protectedFolder(child))) {
                    return;
                }
                stack.push_back(std::move(child));
            });
        } catch (...) {
            continue;
        }
    }
    // The root is popped first, so its record must come first. If the limit struck before it was
    // recorded, an existing directory still gets a partial look with zero totals.
    if ((records.empty() || records.front().path() != root) && !(partial && fileSystem_->isDirectory(root))) {
        return std::nullopt;
    }

    std::int64_t totalSize = 0;
    std::ptrdiff_t fileCount = 0;
    std::int64_t largestFile = 0;
    ExtensionHistogram histogram;
    std::optional<Date> oldest;
    std::optional<Date> newest;
    for (const auto& record : records) {
        totalSize += record.userFacingSizeBytes();
        fileCount += record.directFileCount();
        largestFile = std::max(largestFile, record.largestFileSizeBytes());
        for (const ExtensionBucket bucket : allExtensionBuckets) {
            histogram[bucket] += record.extensionHistogram()[bucket];
        }
        if (const auto& date = record.oldestChildModifiedAt(); date && (!oldest || *date < *oldest)) {
            oldest = date;
        }
        if (const auto& date = record.newestChildModifiedAt(); date && (!newest || *date > *newest)) {
            newest = date;
        }
    }
    // File dates can lie in the future, so they are capped at the call's `now`. A missing date
    // stays missing.
    const auto notAfterNow = [&](std::optional<Date> date) {
        return date && *date > call.now ? std::optional(call.now) : date;
    };
    // The largest file is never reported above the total. The root's own record is not a
    // subfolder, hence the minus 1.
    return FolderQuickLook(lastPathComponent(root), totalSize, fileCount, std::min(largestFile, totalSize),
                           fileTypeCounts(histogram), notAfterNow(oldest), notAfterNow(newest),
                           records.empty() ? 0 : static_cast<std::ptrdiff_t>(records.size() - 1), partial);
}

} // namespace CapabilityFront
