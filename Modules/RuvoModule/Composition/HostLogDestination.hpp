#pragma once

#include <RuvoLoggingCore/LoggerDestination.hpp>
#include <RuvoModuleInterface/RuvoLogLine.hpp>

#include <functional>
#include <string>

namespace RuvoModule {

/// Forwards the assistant's log lines to the host's sink, each under a short category (the logger's system without
/// the process name's "<process>." in front) and with the host's four levels. Holds no state; `write` is called on
/// the logging thread, from several threads at once.
class HostLogDestination final : public RuvoLoggingCore::LoggerDestination {
public:
    using Write = std::function<void(const RuvoModuleInterface::RuvoLogLine&)>;

    explicit HostLogDestination(Write write, std::string identifier = "host",
                                RuvoLoggingCore::LogLevel minimumLogLevel = RuvoLoggingCore::LogLevel::info)
        : identifier_(std::move(identifier)), minimumLogLevel_(minimumLogLevel), write_(std::move(write)) {}

    [[nodiscard]] std::string identifier() const override { return identifier_; }
    [[nodiscard]] RuvoLoggingCore::LogLevel minimumLogLevel() const override { return minimumLogLevel_; }
    void log(std::string_view system, RuvoLoggingCore::LogLevel level, std::string_view message) override;

    /// `system` after the root logger's system and ".", or all of it when it does not begin with them.
    [[nodiscard]] static std::string category(std::string_view system);
    [[nodiscard]] static RuvoModuleInterface::RuvoLogLine::Level level(RuvoLoggingCore::LogLevel level);

private:
    const std::string identifier_;
    const RuvoLoggingCore::LogLevel minimumLogLevel_;
    const Write write_;
};

} // namespace RuvoModule
