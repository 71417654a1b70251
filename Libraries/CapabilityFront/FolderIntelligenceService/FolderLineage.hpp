#pragma once

#include <Platform/Foundation/FieldTable.hpp>

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace CapabilityFront {

/// The stored owner prediction of a folder.
struct FolderLineage {
    enum class Label { app, orphan, system, unknown };
    friend constexpr auto rawValues(Label) {
        return std::to_array<std::pair<Label, std::string_view>>(
            {{Label::app, "app"}, {Label::orphan, "orphan"}, {Label::system, "system"}, {Label::unknown, "unknown"}});
    }

    Label label = Label::unknown;
    /// The installed owner app; only with `app`.
    std::optional<std::string> bundleID;
    /// The prior top-1 bundle hash of an owner no longer installed; only with `orphan`.
    std::optional<std::string> ownerKey;
    /// The owner probability (`app`, `unknown`) or the prior top-1 score (`orphan`, `system`).
    double score = 0;

    static constexpr auto fields = [] {
        using namespace Platform::Foundation;
        return fieldTable<TextEquality::exact>(
            field("label", &FolderLineage::label), field("bundleID", &FolderLineage::bundleID).omittedWhenAbsent(),
            field("ownerKey", &FolderLineage::ownerKey).omittedWhenAbsent(), field("score", &FolderLineage::score));
    }();
    template <std::same_as<FolderLineage> Same>
    friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
};

} // namespace CapabilityFront

template <>
struct std::hash<CapabilityFront::FolderLineage>
    : Platform::Foundation::FieldTableHash<CapabilityFront::FolderLineage> {};
