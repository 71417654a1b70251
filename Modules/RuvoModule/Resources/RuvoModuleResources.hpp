#pragma once

#include <Platform/Foundation/Bundle.hpp>

#include <cstddef>

namespace RuvoModule {

/// The module's resource bundle: the folder "RuvoModule.resources" beside the module's library file, wherever the
/// host loaded it from; the build fills it from Resources/. The strings, the images and the workflow files all come
/// from it.
class RuvoModuleResources {
public:
    /// Holds nothing: the class serves as the bundle's namespace.
    RuvoModuleResources() = default;

    /// The bundle, found on the first call (from any thread) and the identical object on every later one.
    [[nodiscard]] static const Platform::Foundation::Bundle& bundle();
};

namespace detail {
/// How many times the bundle was looked up in this process; for tests.
[[nodiscard]] std::size_t moduleBundleLookupCount();
} // namespace detail

} // namespace RuvoModule
