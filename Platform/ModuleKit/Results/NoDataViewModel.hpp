#pragma once

#include <Platform/ModuleKit/Results/RowProtocols.hpp>
#include <Platform/ModuleKit/Texts/CommonModuleImageFactory.hpp>

#include <optional>
#include <string>

namespace Platform::ModuleKit {

/// What a results column shows when it has nothing: publishers of its title, description and icon, and an
/// optional action title.
struct NoDataInfoContainer {
    Live<std::string> title;
    Live<std::string> description;
    Live<std::optional<ModuleImage>> icon;
    std::optional<Live<std::string>> actionTitle;
};

/// The fixed texts and icon of a no-data screen.
struct NoDataViewModel {
    std::string title;
    std::string description;
    std::optional<ModuleImage> icon;
    friend bool operator==(const NoDataViewModel&, const NoDataViewModel&) = default;
};

} // namespace Platform::ModuleKit
