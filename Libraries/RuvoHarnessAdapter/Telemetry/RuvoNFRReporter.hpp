#pragma once

#include <RuvoDomain/Telemetry/RuvoNFRReporting.hpp>

#include <Platform/OSLog/Logger.hpp>

#include <memory>
#include <string>

namespace RuvoHarnessAdapter {

/// Writes non-functional-requirement reports to the system log as error entries, unredacted.
class RuvoNFRReporter final : public RuvoDomain::RuvoNFRReporting {
public:
    RuvoNFRReporter(std::string subsystem, std::string category);
    /// Writes to `sink` in place of the system's.
    RuvoNFRReporter(std::string subsystem, std::string category, std::shared_ptr<Platform::OSLog::LogSink> sink);

    /// "[NFR] <code>: <reason>"; nothing is formatted when error entries are disabled.
    void report(std::string_view code, std::string_view reason) override;

private:
    Platform::OSLog::Logger logger_;
};

} // namespace RuvoHarnessAdapter
