#pragma once

#include <Platform/Foundation/FieldTable.hpp>
#include <Platform/Foundation/Hasher.hpp>

#include <string>
#include <utility>

namespace CapabilityFront {

/// Why a folder-name source could not look names up: a short snake_case reason such as "no_index".
struct FolderNameSourceUnavailable {
    std::string reason{};

    explicit FolderNameSourceUnavailable(std::string reason = {}) : reason(std::move(reason)) {}

    static constexpr auto fields = [] {
        using namespace Platform::Foundation;
        return fieldTable<TextEquality::exact>(field("reason", &FolderNameSourceUnavailable::reason));
    }();
    friend bool operator==(const FolderNameSourceUnavailable& a, const FolderNameSourceUnavailable& b) {
        return fields.equal(a, b);
    }
};

} // namespace CapabilityFront

template <>
struct std::hash<CapabilityFront::FolderNameSourceUnavailable>
    : Platform::Foundation::FieldTableHash<CapabilityFront::FolderNameSourceUnavailable> {};
