#pragma once

#include <Platform/Foundation/Date.hpp>
#include <Platform/Foundation/FieldTable.hpp>
#include <Platform/Foundation/Hasher.hpp>

#include <cstdint>
#include <optional>

namespace CapabilityFront {

/// What a folder-name source knows of one folder; either may be unknown.
struct FolderSourceFacts {
    std::optional<std::int64_t> sizeBytes{};
    /// When something in the folder last changed.
    std::optional<Platform::Foundation::Date> lastChangedAt{};

    static constexpr auto fields = [] {
        using namespace Platform::Foundation;
        return fieldTable<TextEquality::exact>(
            field("size_bytes", &FolderSourceFacts::sizeBytes).omittedWhenAbsent(),
            field("last_changed_at", &FolderSourceFacts::lastChangedAt).omittedWhenAbsent());
    }();
    template <std::same_as<FolderSourceFacts> Same>
    friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
};

} // namespace CapabilityFront

template <>
struct std::hash<CapabilityFront::FolderSourceFacts>
    : Platform::Foundation::FieldTableHash<CapabilityFront::FolderSourceFacts> {};
