#pragma once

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
/// closure is called on the opening thread and must be safe to call while the turn changes what it reads.
class GatewayAttributionTransport final : public RuvoHarnessGateway::SSETransport {
public:
    using Attribution = std::function<std::optional<GatewayAttribution>()>;

    GatewayAttributionTransport(std::shared_ptr<RuvoHarnessGateway::SSETransport> base, Attribution attribution)
        : base_(std::move(base)), attribution_(std::move(attribution)) {}

    /// Errors of the base transport pass unchanged.
    [[nodiscard]] RuvoHarnessGateway::SSEStream openStream(const Platform::HTTP::URLRequest& request) override;

private:
    const std::shared_ptr<RuvoHarnessGateway::SSETransport> base_;
    const Attribution attribution_;
};

} // namespace RuvoModule
