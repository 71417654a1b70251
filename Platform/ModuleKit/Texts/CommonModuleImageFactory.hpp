#pragma once

#include <Platform/Foundation/Bundle.hpp>

#include <filesystem>
#include <optional>
#include <string>

namespace Platform::ModuleKit {

/// An image of a module's resource bundle: its asset name and the file found for it, if any.
struct ModuleImage {
    std::string name;
    std::optional<std::filesystem::path> path;
    friend bool operator==(const ModuleImage&, const ModuleImage&) = default;
};

/// The standard images of one module, named after the module ("EmailCleanup" gives "EmailCleanupScanProgress")
/// and looked up in its bundle as SVG, then PNG.
class CommonModuleImageFactory {
public:
    CommonModuleImageFactory(std::string moduleName, Foundation::Bundle bundle);

    [[nodiscard]] const std::string& moduleName() const { return moduleName_; }
    /// The image named `name`, with no module prefix.
    [[nodiscard]] ModuleImage image(const std::string& name) const;
    [[nodiscard]] ModuleImage scanProgress() const { return image(moduleName_ + "ScanProgress"); }
    [[nodiscard]] ModuleImage moduleDisabled() const { return image(moduleName_ + "Disabled"); }
    [[nodiscard]] ModuleImage cleanupCompleteSuccess() const { return image(moduleName_ + "CleanupSuccess"); }

private:
    std::string moduleName_;
    Foundation::Bundle bundle_;
};

} // namespace Platform::ModuleKit
