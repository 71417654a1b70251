#pragma once

#include <Platform/Foundation/Bundle.hpp>

#include <cstddef>
#include <string_view>

namespace RuvoDesignKit {

/// The design kit's resource bundle: the folder "RuvoDesignKit.resources" beside the kit's library file, which the
/// build fills from Resources/. Every colour, image and text of the kit is loaded from it.
class RuvoDesignKitResources {
public:
    /// Holds nothing: the class serves as the bundle's namespace.
    RuvoDesignKitResources() = default;

    /// The bundle, found on the first call (from any thread) and the identical object on every later one.
    [[nodiscard]] static const Platform::Foundation::Bundle& bundle();
};

namespace detail {
/// How many times the bundle was looked up in this process; for tests.
[[nodiscard]] std::size_t bundleLookupCount();

/// The bundle of the library that holds `anchor`, one of its functions (`Bundle::containing`); the folder
/// `fallbackName` in the working folder should no loaded file hold it, which only makes every load fail.
[[nodiscard]] Platform::Foundation::Bundle libraryBundle(const void* anchor, std::string_view fallbackName);
} // namespace detail

} // namespace RuvoDesignKit
