/*
 * Holds an app's names, bundle identifier and path as a plain value whose equality runs through
 * one field table.
 */
#pragma once

#include <Platform/Foundation/FieldTable.hpp>

#include <optional>
#include <string>

namespace CapabilityFront {

/// The installed app a user's words name.
struct PerformanceApp {
    std::string name{};
    std::optional<std::string> shortName{};
    std::string bundleID{};
    /// The bundle's path, without a trailing "/".
    std::string path{};

    // Equality goes through this table, so a member added above without a field here would be
    // ignored when two apps are compared.
    static constexpr auto fields = [] {
        using namespace Platform::Foundation;
        using S = PerformanceApp;
        return fieldTable<TextEquality::exact>(field("name", &S::name),
                                               field("shortName", &S::shortName).omittedWhenAbsent(),
                                               field("bundleID", &S::bundleID), field("path", &S::path));
    }();
    template <std::same_as<PerformanceApp> Same>
    friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
};

} // namespace CapabilityFront

// Standard unordered containers need equal values to have equal hashes, so this must agree with
// operator==.
template <>
struct std::hash<CapabilityFront::PerformanceApp>
    : Platform::Foundation::FieldTableHash<CapabilityFront::PerformanceApp> {};
