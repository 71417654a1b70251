#pragma once

#include <RuvoDomain/Turn/TurnPolicy.hpp>
#include <RuvoModuleInterface/RuvoRemoteSettings.hpp>

#include <string>
#include <string_view>

namespace RuvoModule {

/// `over` with every remote limit and hold switch that is present in place of its own.
[[nodiscard]] RuvoDomain::TurnPolicy turnPolicy(const RuvoModuleInterface::RuvoRemoteSettings& settings,
                                                const RuvoDomain::TurnPolicy& over);

/// The remote model, trimmed of white space and line breaks, when it reads "vendor/name" with both parts non-empty
/// (split at the first "/"); `ModelIdentifier::gateway` otherwise.
[[nodiscard]] std::string chatModelID(const RuvoModuleInterface::RuvoRemoteSettings& settings);

/// Whether the remote settings switch the tool off, by its own name or, for a capability tool, by the capability's.
[[nodiscard]] bool disables(const RuvoModuleInterface::RuvoRemoteSettings& settings, std::string_view toolNamed);

} // namespace RuvoModule
