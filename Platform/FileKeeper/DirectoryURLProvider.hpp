#pragma once

#include <Platform/Foundation/URL.hpp>

namespace Platform::FileKeeper {

class DirectoryURLProvider {
public:
    virtual ~DirectoryURLProvider() = default;

    /// The user's own home folder, whatever the environment says.
    [[nodiscard]] virtual Foundation::URL realHomeDirectory() const = 0;
};

} // namespace Platform::FileKeeper
