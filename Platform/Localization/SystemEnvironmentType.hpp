#pragma once

#include <string>

namespace Platform::Localization {

/// Facts about the machine the application runs on.
class SystemEnvironmentType {
public:
    virtual ~SystemEnvironmentType() = default;

    /// The operating system's version text; never empty.
    [[nodiscard]] virtual std::string osVersion() const = 0;
};

} // namespace Platform::Localization
