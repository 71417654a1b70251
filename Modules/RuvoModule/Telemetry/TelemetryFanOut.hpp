#pragma once

#include <RuvoDomain/Contracts/ChatContentReporting.hpp>
#include <RuvoDomain/Telemetry/AgentTelemetryReporting.hpp>

#include <memory>
#include <vector>

namespace RuvoModule {

/// Hands every chat-content event to each reporter in order, on the caller's thread.
class ChatContentFanOut final : public RuvoDomain::ChatContentReporting {
public:
    explicit ChatContentFanOut(std::vector<std::shared_ptr<RuvoDomain::ChatContentReporting>> reporters)
        : reporters_(std::move(reporters)) {}

    void report(const RuvoDomain::ChatContentEvent& event) override;

    [[nodiscard]] const std::vector<std::shared_ptr<RuvoDomain::ChatContentReporting>>& reporters() const {
        return reporters_;
    }

private:
    const std::vector<std::shared_ptr<RuvoDomain::ChatContentReporting>> reporters_;
};

/// Hands every agent telemetry record to each reporter in order, on the caller's thread.
class AgentTelemetryFanOut final : public RuvoDomain::AgentTelemetryReporting {
public:
    explicit AgentTelemetryFanOut(std::vector<std::shared_ptr<RuvoDomain::AgentTelemetryReporting>> reporters)
        : reporters_(std::move(reporters)) {}

    void report(RuvoDomain::AgentTelemetryRecord record) noexcept override;

    [[nodiscard]] const std::vector<std::shared_ptr<RuvoDomain::AgentTelemetryReporting>>& reporters() const {
        return reporters_;
    }

private:
    const std::vector<std::shared_ptr<RuvoDomain::AgentTelemetryReporting>> reporters_;
};

} // namespace RuvoModule
