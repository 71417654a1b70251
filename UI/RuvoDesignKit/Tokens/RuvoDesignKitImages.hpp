#pragma once

#include <RuvoDesignKit/Tokens/RuvoDesignKitResources.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace RuvoDesignKit {

/// The bundle a library's images come from, resolved only when an image is loaded.
using BundleSource = const Platform::Foundation::Bundle& (*)();

/// An image of the kit's bundle (or of `bundle`'s, for another library's images) as a view draws it: loaded when
/// drawn, never checked when made.
struct DeclarativeImage {
    /// The asset name ("Icons/copy").
    std::string name;
    /// What accessibility reads for it; none to use the name.
    std::optional<std::string> accessibilityLabel;
    /// Skipped by accessibility.
    bool decorative = false;
    /// Where the image lives; none for the kit's own bundle.
    BundleSource bundle = nullptr;

    friend bool operator==(const DeclarativeImage&, const DeclarativeImage&) = default;
};

/// An image of the kit's bundle by its asset name: the file "Images/<name>.svg". Another library's images name
/// their own bundle.
class RuvoDesignKitImages {
public:
    constexpr explicit RuvoDesignKitImages(std::string_view name, BundleSource bundle = nullptr) noexcept
        : name_(name), bundle_(bundle) {}

    [[nodiscard]] constexpr std::string_view name() const noexcept { return name_; }
    /// The bundle of a library other than the kit; none for the kit's images.
    [[nodiscard]] constexpr BundleSource bundleSource() const noexcept { return bundle_; }

    /// The image file in its library's bundle, looked up anew on every call. A bundle without it is a packaging fault:
    /// the process stops with "Unable to load image asset named <name>.".
    [[nodiscard]] std::filesystem::path image() const;
    [[nodiscard]] std::filesystem::path image(const Platform::Foundation::Bundle& bundle) const;

    [[nodiscard]] DeclarativeImage declarativeImage() const;

private:
    std::string_view name_;
    BundleSource bundle_;
};

/// The image with `label` as what accessibility reads.
[[nodiscard]] DeclarativeImage image(const RuvoDesignKitImages& asset, std::string label);
/// The image as decoration, which accessibility skips.
[[nodiscard]] DeclarativeImage decorativeImage(const RuvoDesignKitImages& asset);

/// The file of the image `name` in `bundle`, when present.
[[nodiscard]] std::optional<std::filesystem::path> imageFile(std::string_view name,
                                                             const Platform::Foundation::Bundle& bundle);

} // namespace RuvoDesignKit
