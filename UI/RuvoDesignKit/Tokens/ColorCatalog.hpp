#pragma once

#include <RuvoDesignKit/Tokens/RuvoDesignKitResources.hpp>

#include <Platform/RichText/Color.hpp>
#include <Platform/Views/ColorScheme.hpp>

namespace RuvoDesignKit {

/// Turns the colours text attributes and tokens carry into the sRGB values drawn for an appearance.
class ColorCatalog {
public:
    /// The value of `color` for `scheme`: a catalogue colour from Colors.json, a system colour from
    /// SystemColors.json, an sRGB value as it is. A name either table lacks answers transparent and logs one
    /// warning per name for the process.
    [[nodiscard]] static Platform::RichText::Color resolve(const Platform::RichText::Color& color,
                                                           Platform::Views::ColorScheme scheme);
    [[nodiscard]] static Platform::RichText::Color resolve(const Platform::RichText::Color& color,
                                                           Platform::Views::ColorScheme scheme,
                                                           const Platform::Foundation::Bundle& bundle);
};

} // namespace RuvoDesignKit
