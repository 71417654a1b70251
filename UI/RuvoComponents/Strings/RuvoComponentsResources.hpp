#pragma once

#include <Platform/Foundation/Bundle.hpp>

#include <cstddef>

namespace RuvoComponents {

/// The component library's resource bundle: the folder "RuvoComponents.resources" beside the library's own file
/// (never the program's), which the build fills from Resources/. Every text and image of the library's views is
/// loaded from it.
class RuvoComponentsResources {
public:
    /// Holds nothing: the class serves as the bundle's namespace.
    RuvoComponentsResources() = default;

    /// The bundle, found on the first call (from any thread) and the identical object on every later one.
    [[nodiscard]] static const Platform::Foundation::Bundle& bundle();
};

namespace detail {
/// How many times the bundle was looked up in this process; for tests.
[[nodiscard]] std::size_t bundleLookupCount();
} // namespace detail

} // namespace RuvoComponents
