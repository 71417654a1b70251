#pragma once

#include <RuvoDesignKit/Widgets/Tokens/CatalogVariant.hpp>

#include <optional>
#include <string>
#include <vector>

namespace RuvoDesignKit {

/// How a component describes itself to a catalogue of components. A component derives from
/// `CatalogItem<Component>` and hides either static member with its own:
///
///     class ChipView final : public QWidget, public CatalogItem<ChipView> {
///     public:
///         static std::vector<CatalogVariant> catalogVariants();
///     };
template <typename Component> struct CatalogItem {
    /// The renderings to show; none unless the component has its own.
    [[nodiscard]] static std::vector<CatalogVariant> catalogVariants() { return {}; }
    /// The component's name in the design tool; none unless the component has its own.
    [[nodiscard]] static std::optional<std::string> figmaComponentName() { return std::nullopt; }
};

} // namespace RuvoDesignKit
