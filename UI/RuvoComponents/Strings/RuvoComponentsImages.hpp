#pragma once

#include <RuvoComponents/Strings/RuvoComponentsResources.hpp>

#include <RuvoDesignKit/Tokens/RuvoDesignKitImages.hpp>

#include <string_view>

namespace RuvoComponents {

/// An image of the component library's bundle by its asset name: the file "Images/<name>.svg". Its file, its
/// declarative forms (`declarativeImage()`, `RuvoDesignKit::image(asset, label)`, `RuvoDesignKit::decorativeImage`)
/// and its Qt icon (Widgets) all come from `RuvoComponentsResources::bundle()`; a missing file stops the process
/// with "Unable to load image asset named <name>." when the file or the icon is asked for, never when made.
class RuvoComponentsImages : public RuvoDesignKit::RuvoDesignKitImages {
public:
    constexpr explicit RuvoComponentsImages(std::string_view name) noexcept
        : RuvoDesignKitImages(name, &RuvoComponentsResources::bundle) {}
};

} // namespace RuvoComponents
