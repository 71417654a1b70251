/*
 * Holds a byte sum with the number of leaves behind it, and derives both equality and hashing from
 * one field table so that the two agree on what counts.
 */
#pragma once

#include <Platform/Foundation/FieldTable.hpp>

#include <cstddef>
#include <cstdint>

namespace CapabilityFront {

/// A size tally of leaves.
struct CleanupLeafTotals {
    std::int64_t bytes = 0;
    std::ptrdiff_t count = 0;

    /// 0 bytes in 0 leaves.
    static const CleanupLeafTotals zero;

    static constexpr auto fields = [] {
        using namespace Platform::Foundation;
        return fieldTable<TextEquality::exact>(field("bytes", &CleanupLeafTotals::bytes),
                                               field("count", &CleanupLeafTotals::count));
    }();
    template <std::same_as<CleanupLeafTotals> Same>
    friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
};

// Defined after the class because the type is still incomplete inside its own body; inline lets
// several sources include the header without duplicate definitions.
inline const CleanupLeafTotals CleanupLeafTotals::zero{};

} // namespace CapabilityFront

template <>
struct std::hash<CapabilityFront::CleanupLeafTotals>
    : Platform::Foundation::FieldTableHash<CapabilityFront::CleanupLeafTotals> {};
