#pragma once

#include <Platform/Foundation/Bundle.hpp>
#include <Platform/Foundation/UserFolders.hpp>

#include <filesystem>
#include <optional>
#include <string>

namespace RuvoModule {

/// The environment variable that names the AI gateway's base URL.
inline constexpr std::string_view gatewayBaseURLVariable = "RUVO_GATEWAY_BASE_URL";

/// The gateway's base URL as the module is configured: the variable above, empty when unset (then every model call
/// fails with the chat's "no model client" error).
[[nodiscard]] std::string gatewayBaseURL(const Platform::Foundation::UserFolders::Environment& environment);

/// The harness's data folder for the bundle: the user's data folder, the bundle's "CFBundleIdentifier", then
/// ".harness"; absent when the bundle names no identifier.
[[nodiscard]] std::optional<std::filesystem::path>
harnessDataDirectory(const Platform::Foundation::UserFolders& folders, const Platform::Foundation::Bundle& bundle);

/// Creates the folder of `harnessDataDirectory` with its parents (a failure is ignored: the harness creates what it
/// writes) and makes it the harness's data folder; without an identifier the harness keeps its default.
void installHarnessDataDirectory(const Platform::Foundation::UserFolders& folders,
                                 const Platform::Foundation::Bundle& bundle);

} // namespace RuvoModule
