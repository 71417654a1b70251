#pragma once

#include <RuvoModuleInterface/RuvoModuleProviderType.hpp>

#include <RuvoLoggingCore/Logger.hpp>

#include <Platform/OSLog/LogSink.hpp>

#include <memory>

namespace RuvoModule {

/// The system log under "com.dravix.Sparrowick5.Ruvo" from `info` (into `systemSink` when given, for tests), then
/// the host's sink when it lends one, also from `info`.
[[nodiscard]] RuvoLoggingCore::LoggerDestinations
moduleLogDestinations(const RuvoModuleInterface::RuvoModuleProviderType::AppLog& appLog,
                      std::shared_ptr<Platform::OSLog::LogSink> systemSink = nullptr);

} // namespace RuvoModule
