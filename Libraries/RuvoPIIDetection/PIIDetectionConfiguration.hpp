#pragma once

#include <RuvoPIIDetection/PIIType.hpp>

#include <unordered_set>

namespace RuvoPIIDetection {

/// What the editor leaves out: findings of an excluded kind are dropped before overlaps are settled.
struct PIIDetectionConfiguration {
    std::unordered_set<PIIType> excludedTypes;

    /// Nothing excluded.
    [[nodiscard]] static PIIDetectionConfiguration defaultConfiguration() { return {}; }

    friend bool operator==(const PIIDetectionConfiguration&, const PIIDetectionConfiguration&) = default;
};

} // namespace RuvoPIIDetection
