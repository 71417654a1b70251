/*
 * Formats a code and its reason into one tagged entry and hands it to the system logger at error
 * level.
 */
#include <RuvoHarnessAdapter/Telemetry/RuvoNFRReporter.hpp>

#include <utility>

namespace RuvoHarnessAdapter {

RuvoNFRReporter::RuvoNFRReporter(std::string subsystem, std::string category)
    : logger_(std::move(subsystem), std::move(category)) {}

RuvoNFRReporter::RuvoNFRReporter(std::string subsystem, std::string category,
                                 std::shared_ptr<Platform::OSLog::LogSink> sink)
    : logger_(std::move(subsystem), std::move(category), std::move(sink)) {}

void RuvoNFRReporter::report(std::string_view code, std::string_view reason) {
    if (!logger_.isEnabled(Platform::OSLog::LogType::error)) {
        return;
    }
    // The entry is joined into one string so that it reaches the logger in a single call:
    // "latency" and "slow" give "[NFR] latency: slow".
    std::string entry = "[NFR] ";
    entry.append(code).append(": ").append(reason);
    logger_.log(Platform::OSLog::LogType::error, entry);
}

} // namespace RuvoHarnessAdapter
