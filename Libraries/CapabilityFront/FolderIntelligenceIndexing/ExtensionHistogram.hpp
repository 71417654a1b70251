#pragma once

#include <CapabilityFront/FolderIntelligenceIndexing/ExtensionBucket.hpp>

#include <array>
#include <cstddef>
#include <map>
#include <string_view>

namespace CapabilityFront {

/// Files per file-type bucket; always holds all ten buckets, absent counts being 0.
class ExtensionHistogram {
public:
    /// All ten buckets at 0.
    ExtensionHistogram() = default;
    /// All ten buckets at 0, then each given count over its bucket.
    explicit ExtensionHistogram(const std::map<ExtensionBucket, std::ptrdiff_t>& counts);

    [[nodiscard]] std::ptrdiff_t operator[](ExtensionBucket bucket) const { return counts_[index(bucket)]; }
    [[nodiscard]] std::ptrdiff_t& operator[](ExtensionBucket bucket) { return counts_[index(bucket)]; }

    /// Classifies the extension and adds one file to its bucket.
    void count(std::string_view fileExtension) { ++(*this)[classify(fileExtension)]; }

    [[nodiscard]] std::ptrdiff_t totalCount() const;
    /// Buckets whose count is above 0.
    [[nodiscard]] std::ptrdiff_t nonZeroBucketCount() const;

    friend bool operator==(const ExtensionHistogram&, const ExtensionHistogram&) = default;

private:
    static std::size_t index(ExtensionBucket bucket) { return static_cast<std::size_t>(bucket); }

    std::array<std::ptrdiff_t, 10> counts_{};
};

} // namespace CapabilityFront
