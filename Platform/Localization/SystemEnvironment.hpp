#pragma once

#include <Platform/Localization/SystemEnvironmentType.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::Localization {

/// The Linux environment: the version is os-release's `VERSION_ID`, else the kernel release.
class SystemEnvironment final : public SystemEnvironmentType {
public:
    /// Reads /etc/os-release, else /usr/lib/os-release.
    SystemEnvironment();
    /// Reads the first of `osReleasePaths` that can be opened.
    explicit SystemEnvironment(std::vector<std::string> osReleasePaths);

    [[nodiscard]] std::string osVersion() const override;

    /// The unquoted `VERSION_ID` of an os-release text, or none when it is missing or empty.
    [[nodiscard]] static std::optional<std::string> versionID(std::string_view osRelease);
    /// The running kernel's release ("6.1.0-18-amd64").
    [[nodiscard]] static std::string kernelRelease();

private:
    std::vector<std::string> osReleasePaths_;
};

} // namespace Platform::Localization
