#include <Platform/ModuleKit/Texts/CommonModuleImageFactory.hpp>

namespace Platform::ModuleKit {

CommonModuleImageFactory::CommonModuleImageFactory(std::string moduleName, Foundation::Bundle bundle)
    : moduleName_(std::move(moduleName)), bundle_(std::move(bundle)) {}

ModuleImage CommonModuleImageFactory::image(const std::string& name) const {
    auto path = bundle_.path(name, "svg");
    if (!path) {
        path = bundle_.path(name, "png");
    }
    return {name, std::move(path)};
}

} // namespace Platform::ModuleKit
