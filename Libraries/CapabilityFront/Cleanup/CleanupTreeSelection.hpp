/*
 * Holds plain values that sum up ticks on three levels: a selection, its entries and their groups.
 * Equality and hashing on each level go by that level's `fields` table, so a member left out of
 * its table would count for neither. Nothing here ties the values together: whoever fills an entry
 * must keep its size, partial flag and groups in step.
 */
#pragma once

#include <Platform/Foundation/FieldTable.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace CapabilityFront {

/// What is ticked in a scan, summed up per entry. No JSON form.
struct CleanupTreeSelection {
    struct Entry {
        struct Group {
            std::string title{};
            std::int64_t selectedSize = 0;

            // Must stay below the members it names: the class is still incomplete in this
            // initialiser, so a member declared further down would not be found.
            static constexpr auto fields = [] {
                using namespace Platform::Foundation;
                return fieldTable<TextEquality::exact>(field("title", &Group::title),
                                                       field("selectedSize", &Group::selectedSize));
            }();
            // As a template held to exactly this type, it accepts no operand that would first need
            // converting.
            template <std::same_as<Group> Same>
            friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
        };

        std::string title{};
        std::int64_t selectedSize = 0;
        /// Only part of the entry is ticked.
        bool isPartial = false;
        std::vector<Group> groups{};

        static constexpr auto fields = [] {
            using namespace Platform::Foundation;
            return fieldTable<TextEquality::exact>(
                field("title", &Entry::title), field("selectedSize", &Entry::selectedSize),
                field("isPartial", &Entry::isPartial), field("groups", &Entry::groups));
        }();
        template <std::same_as<Entry> Same>
        friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
    };

    std::string scanID{};
    /// The selection version a clean takes as its expected version.
    std::string version{};
    std::vector<Entry> entries{};

    static constexpr auto fields = [] {
        using namespace Platform::Foundation;
        using S = CleanupTreeSelection;
        return fieldTable<TextEquality::exact>(field("scanID", &S::scanID), field("version", &S::version),
                                               field("entries", &S::entries));
    }();
    // The version takes part, so selections with the same entries but different versions are
    // unequal.
    template <std::same_as<CleanupTreeSelection> Same>
    friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
};

} // namespace CapabilityFront

// Specialised from the innermost type outwards: a specialisation has to be declared before its
// first use, and an outer type's hash may reach the inner ones.
template <>
struct std::hash<CapabilityFront::CleanupTreeSelection::Entry::Group>
    : Platform::Foundation::FieldTableHash<CapabilityFront::CleanupTreeSelection::Entry::Group> {};
template <>
struct std::hash<CapabilityFront::CleanupTreeSelection::Entry>
    : Platform::Foundation::FieldTableHash<CapabilityFront::CleanupTreeSelection::Entry> {};
template <>
struct std::hash<CapabilityFront::CleanupTreeSelection>
    : Platform::Foundation::FieldTableHash<CapabilityFront::CleanupTreeSelection> {};
