/*
 * Builds view images that pair an asset name with a pointer to the module bundle; the variants
 * differ only in the accessibility label and the decorative flag.
 */
#include <RuvoModule/Resources/RuvoModuleImages.hpp>

#include <RuvoModule/Resources/RuvoModuleResources.hpp>

namespace RuvoModule {

RuvoModuleViewImage RuvoModuleImages::viewImage() const {
    // The bundle is a function-local static, so its address outlives the view image.
    return {{std::string(name_), std::nullopt, false}, &RuvoModuleResources::bundle()};
}

RuvoModuleViewImage viewImage(const RuvoModuleImages& asset) {
    return asset.viewImage();
}

RuvoModuleViewImage viewImage(const RuvoModuleImages& asset, std::string label) {
    return {{std::string(asset.name()), std::move(label), false}, &RuvoModuleResources::bundle()};
}

RuvoModuleViewImage decorativeViewImage(const RuvoModuleImages& asset) {
    return {{std::string(asset.name()), std::nullopt, true}, &RuvoModuleResources::bundle()};
}

} // namespace RuvoModule
