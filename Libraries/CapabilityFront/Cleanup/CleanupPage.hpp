#pragma once

#include <Platform/Foundation/FieldTable.hpp>

#include <cstdint>

namespace CapabilityFront {

/// The page of a level the host returned: `returned` rows of `totalInView` from `offset` on.
struct CleanupPage {
    std::int64_t offset = 0;
    std::int64_t returned = 0;
    /// Rows the filter and the view show at this level.
    std::int64_t totalInView = 0;
    /// Rows found at this level.
    std::int64_t totalFound = 0;

    static constexpr auto fields = [] {
        using namespace Platform::Foundation;
        return fieldTable<TextEquality::exact>(
            field("offset", &CleanupPage::offset), field("returned", &CleanupPage::returned),
            field("totalInView", &CleanupPage::totalInView), field("totalFound", &CleanupPage::totalFound));
    }();
    template <std::same_as<CleanupPage> Same>
    friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
};

} // namespace CapabilityFront

template <>
struct std::hash<CapabilityFront::CleanupPage> : Platform::Foundation::FieldTableHash<CapabilityFront::CleanupPage> {};
