/*
 * Holds plain value records for what the settings kept out of a scan and for its tally of apps and
 * plug-ins. Each record lists its members in a constexpr field table, and equality runs through
 * that table, so a member added without a table entry would be ignored by ==. The std::hash
 * specializations after the namespace must follow a new record or a changed one.
 */
#pragma once

#include <CapabilityFront/Cleanup/CleanupTreeGroup.hpp>

#include <Platform/Foundation/FieldTable.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace CapabilityFront {

/// What the user's settings kept out of a scan.
struct CleanupSkipped {
    /// A group the scanning settings switch off.
    struct Group {
        // A default-built Group already names a real group, so a forgotten assignment reads as
        // user caches, not as unset.
        CleanupTreeGroup group = CleanupTreeGroup::userCaches;
        /// The whole group was skipped, not just part of it.
        bool whole = false;

        // The lambda gives the using-directive a function body to live in, because the language
        // does not allow one at class scope.
        static constexpr auto fields = [] {
            using namespace Platform::Foundation;
            return fieldTable<TextEquality::exact>(field("group", &Group::group), field("whole", &Group::whole));
        }();
        // The constraint admits exactly this type, so nothing is converted to Group in order to be
        // compared.
        template <std::same_as<Group> Same>
        friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
    };

    /// An ignore list that applied.
    struct IgnoreList {
        std::string section{};
        std::int64_t entries = 0;

        static constexpr auto fields = [] {
            using namespace Platform::Foundation;
            return fieldTable<TextEquality::exact>(field("section", &IgnoreList::section),
                                                   field("entries", &IgnoreList::entries));
        }();
        template <std::same_as<IgnoreList> Same>
        friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
    };

    std::vector<Group> scanningSettings{};
    // Absent and present-but-empty are two states; the table below leaves the key out just for the
    // absent one.
    std::optional<std::vector<IgnoreList>> ignoreLists{};

    static constexpr auto fields = [] {
        using namespace Platform::Foundation;
        return fieldTable<TextEquality::exact>(field("scanningSettings", &CleanupSkipped::scanningSettings),
                                               field("ignoreLists", &CleanupSkipped::ignoreLists).omittedWhenAbsent());
    }();
    template <std::same_as<CleanupSkipped> Same>
    friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
};

/// How many applications and plug-ins a scan lists.
struct CleanupListedApps {
    std::int64_t apps = 0;
    std::int64_t plugins = 0;

    static constexpr auto fields = [] {
        using namespace Platform::Foundation;
        return fieldTable<TextEquality::exact>(field("apps", &CleanupListedApps::apps),
                                               field("plugins", &CleanupListedApps::plugins));
    }();
    template <std::same_as<CleanupListedApps> Same>
    friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
};

} // namespace CapabilityFront

// A std::hash specialization has to be declared before the first use that would instantiate it,
// hence its place directly behind the types.
template <>
struct std::hash<CapabilityFront::CleanupSkipped::Group>
    : Platform::Foundation::FieldTableHash<CapabilityFront::CleanupSkipped::Group> {};
template <>
struct std::hash<CapabilityFront::CleanupSkipped::IgnoreList>
    : Platform::Foundation::FieldTableHash<CapabilityFront::CleanupSkipped::IgnoreList> {};
template <>
struct std::hash<CapabilityFront::CleanupSkipped>
    : Platform::Foundation::FieldTableHash<CapabilityFront::CleanupSkipped> {};
template <>
struct std::hash<CapabilityFront::CleanupListedApps>
    : Platform::Foundation::FieldTableHash<CapabilityFront::CleanupListedApps> {};
