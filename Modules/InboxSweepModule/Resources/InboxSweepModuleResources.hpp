#pragma once

#include <Platform/Foundation/Bundle.hpp>

namespace InboxSweepModule {

/// The module's resource bundle: the folder "InboxSweepModule.resources" beside the module's library file, which
/// the build fills from Resources/. Every text and image of the feature is looked up in it and nowhere else.
class InboxSweepModuleResources {
public:
    /// Holds nothing: the class serves as the bundle's namespace.
    InboxSweepModuleResources() = default;

    /// The bundle, found on the first call (from any thread) and the identical object on every later one.
    [[nodiscard]] static const Platform::Foundation::Bundle& bundle();
};

} // namespace InboxSweepModule
