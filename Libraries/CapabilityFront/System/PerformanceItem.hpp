#pragma once

#include <Platform/Foundation/FieldTable.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace CapabilityFront {

/// A login item or a background item as the host lists it.
struct PerformanceItem {
    /// Begins with "login." or "background."; rows, selections and removals name the item by it.
    std::string id{};
    std::string name{};
    /// A second name the host knows the item by, shown after the name and searched by a query.
    std::optional<std::string> identifier{};
    /// The bundle identifier of the app the item belongs to.
    std::optional<std::string> bundleID{};
    std::string path{};
    /// The executable the item starts.
    std::optional<std::string> programPath{};
    /// Removing the item needs the privileged helper.
    bool needsHelper = false;
    std::optional<std::string> label{};
    std::optional<std::string> program{};
    std::optional<std::int64_t> argumentCount{};

    static constexpr auto fields = [] {
        using namespace Platform::Foundation;
        using S = PerformanceItem;
        return fieldTable<TextEquality::exact>(
            field("id", &S::id), field("name", &S::name), field("identifier", &S::identifier).omittedWhenAbsent(),
            field("bundleID", &S::bundleID).omittedWhenAbsent(), field("path", &S::path),
            field("programPath", &S::programPath).omittedWhenAbsent(), field("needsHelper", &S::needsHelper),
            field("label", &S::label).omittedWhenAbsent(), field("program", &S::program).omittedWhenAbsent(),
            field("argumentCount", &S::argumentCount).omittedWhenAbsent());
    }();
    template <std::same_as<PerformanceItem> Same>
    friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
};

} // namespace CapabilityFront

template <>
struct std::hash<CapabilityFront::PerformanceItem>
    : Platform::Foundation::FieldTableHash<CapabilityFront::PerformanceItem> {};
