/*
 * Finds image files by asset name and makes the descriptions that views draw from. The `image`
 * members look the file up through `imageFile` and stop the process without it; the functions
 * returning a `DeclarativeImage` touch no file and only pass on the name and bundle source.
 */
#include <RuvoDesignKit/Tokens/RuvoDesignKitImages.hpp>

#include <RuvoDesignKit/Tokens/ResourceTables.hpp>

namespace RuvoDesignKit {

std::filesystem::path RuvoDesignKitImages::image() const {
    // The bundle source is called only now, at loading; without one the kit's bundle serves.
    return image(bundle_ ? bundle_() : RuvoDesignKitResources::bundle());
}

std::filesystem::path RuvoDesignKitImages::image(const Platform::Foundation::Bundle& bundle) const {
    if (auto file = imageFile(name_, bundle)) {
        return *std::move(file);
    }
    detail::stopOnPackagingFault("Unable to load image asset named " + std::string(name_) + ".");
}

DeclarativeImage RuvoDesignKitImages::declarativeImage() const {
    return {std::string(name_), std::nullopt, false, bundle_};
}

DeclarativeImage image(const RuvoDesignKitImages& asset, std::string label) {
    return {std::string(asset.name()), std::move(label), false, asset.bundleSource()};
}

DeclarativeImage decorativeImage(const RuvoDesignKitImages& asset) {
    return {std::string(asset.name()), std::nullopt, true, asset.bundleSource()};
}

std::optional<std::filesystem::path> imageFile(std::string_view name, const Platform::Foundation::Bundle& bundle) {
    // The name may contain folders: "Icons/copy" leads to "Images/Icons/copy.svg". A directory at
    // that path counts as missing.
    auto file = bundle.path("Images/" + std::string(name), "svg");
    if (file && !std::filesystem::is_regular_file(*file)) {
        return std::nullopt;
    }
    return file;
}

} // namespace RuvoDesignKit
