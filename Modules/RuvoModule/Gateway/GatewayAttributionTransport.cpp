/*
 * Tags a copy of each request with the current attribution and opens it on the wrapped transport;
 * a URL error thrown there is noted with the mapper, if any, and rethrown.
 */
#include <RuvoModule/Gateway/GatewayAttributionTransport.hpp>

namespace RuvoModule {

RuvoHarnessGateway::SSEStream GatewayAttributionTransport::openStream(const Platform::HTTP::URLRequest& request) {
    Platform::HTTP::URLRequest tagged = request;
    if (attribution_) {
        // Asked again for each stream; without an answer the request keeps its own headers.
        if (std::optional<GatewayAttribution> attribution = attribution_()) {
            tagged.setValue(std::move(attribution->feature), "X-Ai-Feature");
            tagged.setValue(std::move(attribution->taskID), "X-Ai-Task-Id");
        }
    }
    try {
        return base_->openStream(tagged);
    } catch (const Platform::HTTP::URLError& error) {
        if (errorMapper_) {
            errorMapper_->noteLoadingFailure(error);
        }
        throw;
    }
}

} // namespace RuvoModule
