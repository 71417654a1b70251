#pragma once

#include <Platform/Foundation/Bundle.hpp>

#include <optional>
#include <string>

namespace RuvoFoundationExtensions {

// The version and name of an application bundle. Each is absent when the bundle has no information dictionary, when
// the key is missing, or when its value is not text.

/// "CFBundleShortVersionString".
[[nodiscard]] std::optional<std::string> releaseVersionNumber(const Platform::Foundation::Bundle& bundle);
/// "CFBundleVersion".
[[nodiscard]] std::optional<std::string> buildVersionNumber(const Platform::Foundation::Bundle& bundle);
/// "CFBundleName".
[[nodiscard]] std::optional<std::string> name(const Platform::Foundation::Bundle& bundle);

} // namespace RuvoFoundationExtensions
