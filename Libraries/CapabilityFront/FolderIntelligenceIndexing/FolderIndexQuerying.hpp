#pragma once

#include <CapabilityFront/FolderIntelligenceIndexing/AnchorFeatureInput.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/FolderRecord.hpp>

#include <Platform/Foundation/Date.hpp>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace CapabilityFront {

/// The model inputs and folder rows of the index, read at the moment of each call. `now` is the reference time of
/// the activity bands.
class FolderIndexQuerying {
public:
    /// Takes one input; may throw, which ends the enumeration with that error.
    using LineageFeatureInputBody = std::function<void(const LineageFeatureInput&)>;

    virtual ~FolderIndexQuerying() = default;

    /// One input per anchor, in the database's order, sharing one tracking-origin read.
    [[nodiscard]] virtual std::vector<AnchorFeatureInput> anchorFeatureInputs(Platform::Foundation::Date now) const = 0;
    /// Streams one input per folder, record by record, in the database's order.
    virtual void enumerateLineageFeatureInputs(Platform::Foundation::Date now,
                                               const LineageFeatureInputBody& body) const = 0;
    /// The input of the folder's anchor; none for an unindexed folder or an anchor without aggregates.
    [[nodiscard]] virtual std::optional<AnchorFeatureInput>
    anchorFeatureInput(const std::string& path, Platform::Foundation::Date now) const = 0;
    /// The input of exactly that folder; none when it has no aggregate row.
    [[nodiscard]] virtual std::optional<LineageFeatureInput>
    lineageFeatureInput(const std::string& path, Platform::Foundation::Date now) const = 0;
    /// The row of exactly that path.
    [[nodiscard]] virtual std::optional<FolderRecord> folderFacts(const std::string& path) const = 0;
    /// The row of the path, when there is one, and every row below it.
    [[nodiscard]] virtual std::vector<FolderRecord> folderFactsInSubtree(const std::string& path) const = 0;

    /// The whole enumeration collected, in its order.
    [[nodiscard]] std::vector<LineageFeatureInput> lineageFeatureInputs(Platform::Foundation::Date now) const {
        std::vector<LineageFeatureInput> inputs;
        enumerateLineageFeatureInputs(now, [&](const LineageFeatureInput& input) { inputs.push_back(input); });
        return inputs;
    }
};

} // namespace CapabilityFront
