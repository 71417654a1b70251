#pragma once

#include <RuvoDesignKit/Tokens/RuvoDesignKitImages.hpp>

#include <Platform/Foundation/Bundle.hpp>

#include <string>
#include <string_view>

namespace RuvoModule {

/// An image of the module bundle as a view draws it: the asset named in that bundle, loaded when drawn and never
/// checked when made.
struct RuvoModuleViewImage {
    /// The asset name, the accessibility label and whether accessibility skips it.
    RuvoDesignKit::DeclarativeImage image;
    /// The module bundle.
    const Platform::Foundation::Bundle* bundle = nullptr;

    friend bool operator==(const RuvoModuleViewImage&, const RuvoModuleViewImage&) = default;
};

/// An image of the module bundle by its asset name: the file "Images/<name>.svg". Only the name matters: the value
/// has no equality and no identity. The Qt side loads it (`RuvoModule::image`).
class RuvoModuleImages {
public:
    constexpr explicit RuvoModuleImages(std::string_view name) noexcept : name_(name) {}

    [[nodiscard]] constexpr std::string_view name() const noexcept { return name_; }

    /// The image in the module bundle, for a view; no check that the bundle holds it.
    [[nodiscard]] RuvoModuleViewImage viewImage() const;

private:
    std::string_view name_;
};

/// The image by asset, from the module bundle.
[[nodiscard]] RuvoModuleViewImage viewImage(const RuvoModuleImages& asset);
/// The same, with `label` as what accessibility reads.
[[nodiscard]] RuvoModuleViewImage viewImage(const RuvoModuleImages& asset, std::string label);
/// The image as decoration, which accessibility skips.
[[nodiscard]] RuvoModuleViewImage decorativeViewImage(const RuvoModuleImages& asset);

} // namespace RuvoModule
