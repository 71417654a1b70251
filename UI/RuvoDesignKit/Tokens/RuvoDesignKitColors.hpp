#pragma once

#include <RuvoDesignKit/Tokens/RuvoDesignKitResources.hpp>

#include <Platform/RichText/Color.hpp>
#include <Platform/Views/ColorScheme.hpp>

#include <optional>
#include <string_view>

namespace RuvoDesignKit {

namespace detail {
struct AssetConstants;
}

/// A colour of the kit's catalogue (Resources/Colors.json) by its asset name. The generated constants under
/// `RuvoDesignKitAsset::Colors` are the only instances; each is one object for the process.
class RuvoDesignKitColors {
public:
    RuvoDesignKitColors(const RuvoDesignKitColors&) = delete;
    RuvoDesignKitColors& operator=(const RuvoDesignKitColors&) = delete;

    /// The asset name ("Colors/Text/Primary").
    [[nodiscard]] constexpr std::string_view name() const noexcept { return name_; }

    /// The catalogue's sRGB value for `scheme`, looked up anew on every call. A catalogue without the name is a
    /// packaging fault: the process stops with "Unable to load color asset named <name>.".
    [[nodiscard]] Platform::RichText::Color color(Platform::Views::ColorScheme scheme) const;
    [[nodiscard]] Platform::RichText::Color color(Platform::Views::ColorScheme scheme,
                                                  const Platform::Foundation::Bundle& bundle) const;

    /// The catalogue colour as a `Color` of the asset kind, resolved when drawn; never checked.
    [[nodiscard]] Platform::RichText::Color declarativeColor() const;

private:
    friend struct detail::AssetConstants;
    constexpr explicit RuvoDesignKitColors(std::string_view name) noexcept : name_(name) {}

    std::string_view name_;
};

/// The catalogue's value of `asset` for `scheme`, or none when the catalogue lacks it: for callers that fall back.
[[nodiscard]] std::optional<Platform::RichText::Color>
colorIfPresent(const RuvoDesignKitColors& asset, Platform::Views::ColorScheme scheme,
               const Platform::Foundation::Bundle& bundle = RuvoDesignKitResources::bundle());

namespace detail {
/// Makes the generated colour constants, whose constructor is private.
struct AssetConstants {
    [[nodiscard]] static constexpr RuvoDesignKitColors color(std::string_view name) noexcept {
        return RuvoDesignKitColors(name);
    }
};
} // namespace detail

} // namespace RuvoDesignKit
