#pragma once

#include <CapabilityFront/FolderIntelligenceIndexing/FolderIndexQuerying.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/database/FolderIndexDatabaseType.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/features/FolderFeatureKeyDeriver.hpp>

#include <memory>

namespace CapabilityFront {

/// Model inputs over the index database. No mutable state, nothing cached, database errors passed on unchanged;
/// callable from any thread (the database serialises its own calls).
class FolderIndexQuery final : public FolderIndexQuerying {
public:
    /// Reads the real home folder once, for the feature paths.
    explicit FolderIndexQuery(std::shared_ptr<FolderIndexDatabaseType> database);

    [[nodiscard]] const FolderFeatureKeyDeriver& featureKeyDeriver() const { return featureKeyDeriver_; }

    [[nodiscard]] std::vector<AnchorFeatureInput> anchorFeatureInputs(Platform::Foundation::Date now) const override;
    void enumerateLineageFeatureInputs(Platform::Foundation::Date now,
                                       const LineageFeatureInputBody& body) const override;
    [[nodiscard]] std::optional<AnchorFeatureInput> anchorFeatureInput(const std::string& path,
                                                                       Platform::Foundation::Date now) const override;
    [[nodiscard]] std::optional<LineageFeatureInput> lineageFeatureInput(const std::string& path,
                                                                         Platform::Foundation::Date now) const override;
    [[nodiscard]] std::optional<FolderRecord> folderFacts(const std::string& path) const override;
    [[nodiscard]] std::vector<FolderRecord> folderFactsInSubtree(const std::string& path) const override;

private:
    [[nodiscard]] LineageFeatureInput lineageInput(const FolderBandedAggregateRecord& record) const;

    std::shared_ptr<FolderIndexDatabaseType> database_;
    FolderFeatureKeyDeriver featureKeyDeriver_;
};

} // namespace CapabilityFront
