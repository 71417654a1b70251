#pragma once

#include <Platform/Foundation/Coding.hpp>

#include <array>
#include <cstddef>
#include <functional>
#include <string_view>
#include <utility>

namespace CapabilityFront {

/// Where an anchor folder sits in the file system. The raw values name the models' one-hot features ("cat__" + raw
/// value), so they never change.
enum class AnchorCategory {
    userDir,
    caches,
    applicationSupport,
    logs,
    preferences,
    frameworks,
    containers,
    groupContainers,
    systemLibrary,
    privateVar,
    application,
    developer,
    project,
    unknown
};

constexpr auto rawValues(AnchorCategory) {
    using C = AnchorCategory;
    return std::to_array<std::pair<C, std::string_view>>({
        {C::userDir, "UserDir"},
        {C::caches, "Caches"},
        {C::applicationSupport, "ApplicationSupport"},
        {C::logs, "Logs"},
        {C::preferences, "Preferences"},
        {C::frameworks, "Frameworks"},
        {C::containers, "Containers"},
        {C::groupContainers, "GroupContainers"},
        {C::systemLibrary, "SystemLibrary"},
        {C::privateVar, "PrivateVar"},
        {C::application, "Application"},
        {C::developer, "Developer"},
        {C::project, "Project"},
        {C::unknown, "Unknown"},
    });
}

/// Which Library folder a path belongs to.
enum class LibraryDomain { user, system, app, none };

constexpr auto rawValues(LibraryDomain) {
    using D = LibraryDomain;
    return std::to_array<std::pair<D, std::string_view>>(
        {{D::user, "user"}, {D::system, "system"}, {D::app, "app"}, {D::none, "none"}});
}

/// Whether a path lies in an app's or a group's container.
enum class ContainerType { appContainer, groupContainer, none };

constexpr auto rawValues(ContainerType) {
    using T = ContainerType;
    return std::to_array<std::pair<T, std::string_view>>(
        {{T::appContainer, "app_container"}, {T::groupContainer, "group_container"}, {T::none, "none"}});
}

/// The place of an anchor: category, library domain and container type.
struct AnchorClassification {
    AnchorCategory category = AnchorCategory::unknown;
    LibraryDomain libraryDomain = LibraryDomain::none;
    ContainerType containerType = ContainerType::none;

    friend bool operator==(const AnchorClassification&, const AnchorClassification&) = default;
};

} // namespace CapabilityFront

template <> struct std::hash<CapabilityFront::AnchorCategory> {
    std::size_t operator()(CapabilityFront::AnchorCategory value) const noexcept {
        return std::hash<std::string_view>{}(Platform::Foundation::rawValue(value));
    }
};
template <> struct std::hash<CapabilityFront::LibraryDomain> {
    std::size_t operator()(CapabilityFront::LibraryDomain value) const noexcept {
        return std::hash<std::string_view>{}(Platform::Foundation::rawValue(value));
    }
};
template <> struct std::hash<CapabilityFront::ContainerType> {
    std::size_t operator()(CapabilityFront::ContainerType value) const noexcept {
        return std::hash<std::string_view>{}(Platform::Foundation::rawValue(value));
    }
};
