#pragma once

#include <optional>
#include <string>

namespace RuvoDesignKit {

/// Finds the icon of an installed application by its identifier. Called off the main thread, from several threads
/// at once; an application that is not installed, or whose icon cannot be read, has none.
template <typename Image> class ApplicationIconLookupOf {
public:
    virtual ~ApplicationIconLookupOf() = default;
    [[nodiscard]] virtual std::optional<Image> iconForApplication(const std::string& bundleIdentifier) const = 0;
};

} // namespace RuvoDesignKit
