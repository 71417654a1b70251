#pragma once

#include <Platform/Foundation/FieldTable.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace CapabilityFront {

/// The stored archetype prediction of a folder's anchor.
struct FolderArchetype {
    /// The cluster's template name, when the model release names it.
    std::optional<std::string> name;
    std::int64_t clusterID = 0;
    double centroidDistance = 0;

    static constexpr auto fields = [] {
        using namespace Platform::Foundation;
        return fieldTable<TextEquality::exact>(field("name", &FolderArchetype::name).omittedWhenAbsent(),
                                               field("clusterID", &FolderArchetype::clusterID),
                                               field("centroidDistance", &FolderArchetype::centroidDistance));
    }();
    template <std::same_as<FolderArchetype> Same>
    friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
};

} // namespace CapabilityFront

template <>
struct std::hash<CapabilityFront::FolderArchetype>
    : Platform::Foundation::FieldTableHash<CapabilityFront::FolderArchetype> {};
