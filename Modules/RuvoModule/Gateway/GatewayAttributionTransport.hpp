#pragma once

#include <RuvoModule/Gateway/GatewayErrorMapper.hpp>

#include <RuvoHarnessGateway/SSETransport.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace RuvoModule {

/// What a gateway request is for: the feature label and the task (turn) it belongs to.
struct GatewayAttribution {
    std::string feature;
    std::string taskID;

    friend bool operator==(const GatewayAttribution&, const GatewayAttribution&) = default;
};

/// Tags every stream it opens with the attribution answered at that moment ("X-Ai-Feature", "X-Ai-Task-Id"), so
/// each attempt of a retried request asks again; without an answer the request goes as built. Immutable; the
/// closure is called on the opening thread and must be safe to call while the turn changes what it reads. A loading
/// failure is shown to the error mapper, when there is one, which logs a proxy's refusal.
class GatewayAttributionTransport final : public RuvoHarnessGateway::SSETransport {
public:
    using Attribution = std::function<std::optional<GatewayAttribution>()>;

    GatewayAttributionTransport(std::shared_ptr<RuvoHarnessGateway::SSETransport> base, Attribution attribution,
                                std::shared_ptr<const GatewayErrorMapper> errorMapper = nullptr)
        : base_(std::move(base)), attribution_(std::move(attribution)), errorMapper_(std::move(errorMapper)) {}

    /// Errors of the base transport pass unchanged.
    [[nodiscard]] RuvoHarnessGateway::SSEStream openStream(const Platform::HTTP::URLRequest& request) override;

private:
    const std::shared_ptr<RuvoHarnessGateway::SSETransport> base_;
    const Attribution attribution_;
    const std::shared_ptr<const GatewayErrorMapper> errorMapper_;
};

} // namespace RuvoModule
