#include <CapabilityFront/FolderIntelligenceEngine/RecentChangesFinder.hpp>

#include <CapabilityFront/FolderIntelligenceEngine/FolderDescriber.hpp>
#include <CapabilityFront/FolderIntelligenceEngine/FolderRule.hpp>
#include <Platform/Foundation/Unicode.hpp>
#include <Platform/Foundation/ValueEquality.hpp>

#include <algorithm>
#include <unordered_map>
#include <utility>

namespace CapabilityFront {

using FolderInsightServiceAPI::IndexOverview;
using FolderInsightServiceAPI::OverviewFolder;
using Platform::Foundation::Date;
using Platform::Foundation::valuesEqual;
namespace Unicode = Platform::Foundation::Unicode;

RecentFolder::RecentFolder(std::string folderID, std::string name, std::optional<std::string> parentName,
                           std::int64_t bytesWritten, std::int64_t writes, std::int64_t deletes, std::int64_t sizeBytes,
                           std::optional<std::ptrdiff_t> quietDays, std::optional<std::string> kind,
                           std::optional<Owner> owner, std::vector<RelatedTool> relatedTools)
    : folderID_(std::move(folderID)), name_(std::move(name)), parentName_(std::move(parentName)),
      bytesWritten_(bytesWritten), writes_(writes), deletes_(deletes), sizeBytes_(sizeBytes),
      quietDays_(std::move(quietDays)), kind_(std::move(kind)), owner_(std::move(owner)),
      relatedTools_(std::move(relatedTools)) {}

bool operator==(const RecentFolder& a, const RecentFolder& b) {
    return valuesEqual(a.folderID_, b.folderID_) && valuesEqual(a.name_, b.name_) &&
           valuesEqual(a.parentName_, b.parentName_) && valuesEqual(a.bytesWritten_, b.bytesWritten_) &&
           valuesEqual(a.writes_, b.writes_) && valuesEqual(a.deletes_, b.deletes_) &&
           valuesEqual(a.sizeBytes_, b.sizeBytes_) && valuesEqual(a.quietDays_, b.quietDays_) &&
           valuesEqual(a.kind_, b.kind_) && valuesEqual(a.owner_, b.owner_) &&
           valuesEqual(a.relatedTools_, b.relatedTools_);
}

RecentChanges::RecentChanges(std::ptrdiff_t days, std::vector<RecentFolder> folders, std::ptrdiff_t otherCount,
                             std::int64_t otherBytesWritten, std::ptrdiff_t totalCount, std::int64_t totalBytesWritten,
                             std::int64_t coveredSizeBytes, std::int64_t uncountedSizeBytes,
                             std::optional<std::ptrdiff_t> observedDays, std::optional<std::string> observedWords)
    : days_(days), folders_(std::move(folders)), otherCount_(otherCount), otherBytesWritten_(otherBytesWritten),
      totalCount_(totalCount), totalBytesWritten_(totalBytesWritten), coveredSizeBytes_(coveredSizeBytes),
      uncountedSizeBytes_(uncountedSizeBytes), observedDays_(std::move(observedDays)),
      observedWords_(std::move(observedWords)) {}

bool operator==(const RecentChanges& a, const RecentChanges& b) {
    return valuesEqual(a.days_, b.days_) && valuesEqual(a.folders_, b.folders_) &&
           valuesEqual(a.otherCount_, b.otherCount_) && valuesEqual(a.otherBytesWritten_, b.otherBytesWritten_) &&
           valuesEqual(a.totalCount_, b.totalCount_) && valuesEqual(a.totalBytesWritten_, b.totalBytesWritten_) &&
           valuesEqual(a.coveredSizeBytes_, b.coveredSizeBytes_) &&
           valuesEqual(a.uncountedSizeBytes_, b.uncountedSizeBytes_) && valuesEqual(a.observedDays_, b.observedDays_) &&
           valuesEqual(a.observedWords_, b.observedWords_);
}

namespace RecentChangesFinder {
namespace {

constexpr double secondsPerDay = 86'400;
constexpr std::size_t listedFolders = 10;

double nonNegative(double span) {
    return span > 0 ? span : 0;
}

} // namespace

RecentChanges find(const IndexOverview& overview, std::ptrdiff_t days, Date now) {
    std::optional<std::ptrdiff_t> observedDays;
    std::optional<std::string> observedWords;
    if (overview.observedSince()) {
        const double observed = nonNegative(now.timeIntervalSince(*overview.observedSince()));
        observedDays = static_cast<std::ptrdiff_t>(observed / secondsPerDay);
        observedWords = FolderDescriber::durationWords(observed);
    }

    std::vector<const OverviewFolder*> written;
    for (const auto& folder : overview.folders()) {
        if (folder.activity().bytesWritten() > 0) {
            written.push_back(&folder);
        }
    }
    std::stable_sort(written.begin(), written.end(), [](const OverviewFolder* a, const OverviewFolder* b) {
        return a->activity().bytesWritten() > b->activity().bytesWritten();
    });
    const std::size_t listed = std::min(written.size(), listedFolders);

    std::unordered_map<std::string_view, int, Unicode::CanonicalHash, Unicode::CanonicalEqual> nameCounts;
    for (std::size_t index = 0; index < listed; ++index) {
        ++nameCounts[written[index]->displayName()];
    }
    std::vector<RecentFolder> folders;
    folders.reserve(listed);
    for (std::size_t index = 0; index < listed; ++index) {
        const auto& folder = *written[index];
        std::optional<std::string> parentName;
        if (nameCounts[folder.displayName()] >= 2) {
            parentName = folder.parentName();
        }
        std::optional<std::ptrdiff_t> quietDays;
        if (folder.newestFileModifiedAt()) {
            quietDays = static_cast<std::ptrdiff_t>(nonNegative(now.timeIntervalSince(*folder.newestFileModifiedAt())) /
                                                    secondsPerDay);
        }
        const auto& activity = folder.activity();
        folders.emplace_back(folder.folderID(), folder.displayName(), std::move(parentName), activity.bytesWritten(),
                             activity.writes(), activity.deletes(), folder.totalSizeBytes(), quietDays,
                             FolderDescriber::archetypeWords(folder.archetypeName()),
                             Owner::fromPrediction(folder.owner()),
                             FolderRule::relatedTools(FolderRule::facts(folder)));
    }

    std::int64_t totalBytesWritten = 0;
    std::int64_t otherBytesWritten = 0;
    for (std::size_t index = 0; index < written.size(); ++index) {
        totalBytesWritten += written[index]->activity().bytesWritten();
        if (index >= listedFolders) {
            otherBytesWritten += written[index]->activity().bytesWritten();
        }
    }
    return RecentChanges(days, std::move(folders), static_cast<std::ptrdiff_t>(written.size() - listed),
                         otherBytesWritten, static_cast<std::ptrdiff_t>(written.size()), totalBytesWritten,
                         overview.coveredSizeBytes(), overview.uncountedSizeBytes(), observedDays,
                         std::move(observedWords));
}

} // namespace RecentChangesFinder
} // namespace CapabilityFront
