#include <CapabilityFront/FolderIntelligenceIndexing/FolderIndexQuery.hpp>

#include <CapabilityFront/FolderIntelligenceIndexing/database/RealHomeDirectory.hpp>

namespace CapabilityFront {

using Platform::Foundation::Date;

FolderIndexQuery::FolderIndexQuery(std::shared_ptr<FolderIndexDatabaseType> database)
    : database_(std::move(database)), featureKeyDeriver_(HomeDirectoryCanonicalizer(realHomeDirectoryPath())) {}

LineageFeatureInput FolderIndexQuery::lineageInput(const FolderBandedAggregateRecord& record) const {
    return LineageFeatureInput{record, featureKeyDeriver_.canonicalizer().canonicalize(record.path())};
}

std::vector<AnchorFeatureInput> FolderIndexQuery::anchorFeatureInputs(Date now) const {
    const auto origin = database_->trackingOrigin();
    const BucketsObserved observed(now, origin);
    std::vector<AnchorFeatureInput> inputs;
    for (auto& record : database_->anchorAggregates(now, FolderAggregateScope::all())) {
        inputs.push_back(AnchorFeatureInput{std::move(record), observed, origin});
    }
    return inputs;
}

void FolderIndexQuery::enumerateLineageFeatureInputs(Date now, const LineageFeatureInputBody& body) const {
    database_->enumerateFolderBandedAggregates(
        now, FolderAggregateScope::all(),
        [&](const FolderBandedAggregateRecord& record) { body(lineageInput(record)); });
}

std::optional<AnchorFeatureInput> FolderIndexQuery::anchorFeatureInput(const std::string& path, Date now) const {
    const auto folder = database_->folder(path);
    if (!folder) {
        return std::nullopt;
    }
    auto records = database_->anchorAggregates(now, FolderAggregateScope::anchor(folder->anchorPath()));
    if (records.empty()) {
        return std::nullopt;
    }
    const auto origin = database_->trackingOrigin();
    return AnchorFeatureInput{std::move(records.front()), BucketsObserved(now, origin), origin};
}

std::optional<LineageFeatureInput> FolderIndexQuery::lineageFeatureInput(const std::string& path, Date now) const {
    const auto records = database_->folderBandedAggregates(now, FolderAggregateScope::folder(path));
    if (records.empty()) {
        return std::nullopt;
    }
    return lineageInput(records.front());
}

std::optional<FolderRecord> FolderIndexQuery::folderFacts(const std::string& path) const {
    return database_->folder(path);
}

std::vector<FolderRecord> FolderIndexQuery::folderFactsInSubtree(const std::string& path) const {
    return database_->folders(path);
}

} // namespace CapabilityFront
