/*
 * Turns module images into Qt icons by finding the file in a bundle and converting it; a missing
 * file stops the process for an asset but gives an empty icon for a view image.
 */
#include <RuvoModule/Resources/Widgets/ModuleImageIcons.hpp>

#include <RuvoModule/Resources/RuvoModuleResources.hpp>

#include <RuvoDesignKit/Tokens/ResourceTables.hpp>
#include <RuvoDesignKit/Widgets/Tokens/QtConversions.hpp>

#include <string>

namespace RuvoModule {

QIcon image(const RuvoModuleImages& asset) {
    return image(asset, RuvoModuleResources::bundle());
}

QIcon image(const RuvoModuleImages& asset, const Platform::Foundation::Bundle& bundle) {
    const auto file = RuvoDesignKit::imageFile(asset.name(), bundle);
    if (!file) {
        // The dereference below relies on this call not returning.
        RuvoDesignKit::detail::stopOnPackagingFault("Unable to load image asset named " + std::string(asset.name()) +
                                                    ".");
    }
    return RuvoDesignKit::toQIcon(*file);
}

QIcon toQIcon(const RuvoModuleViewImage& image) {
    // A view image made without a bundle is treated like one whose file is missing.
    const auto file = image.bundle ? RuvoDesignKit::imageFile(image.image.name, *image.bundle) : std::nullopt;
    return file ? RuvoDesignKit::toQIcon(*file) : QIcon();
}

} // namespace RuvoModule
