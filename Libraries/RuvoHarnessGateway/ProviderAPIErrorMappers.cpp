/*
 * Classifies failed HTTP responses by lifting the readable message out of a provider's JSON error
 * body and handing the failure to a default mapper. One case is decided here, an OpenAI 429 for
 * exhausted quota. A body that yields no envelope goes on unchanged.
 */
#include <RuvoHarnessGateway/AnthropicAPIErrorMapper.hpp>
#include <RuvoHarnessGateway/DefaultAPIErrorMapper.hpp>
#include <RuvoHarnessGateway/OpenAIAPIErrorMapper.hpp>
#include <RuvoHarnessGateway/ProviderErrorEnvelopes.hpp>

#include <RuvoHarness/Model/APIError.hpp>

namespace RuvoHarnessGateway {
namespace {

using RuvoHarness::APIHTTPFailure;

bool isMessageBearing(int status) {
    return status == 401 || status == 403 || status == 429;
}

// Status and headers are kept, so a decision the default mapper bases on them is unaffected by the
// swapped body.
APIHTTPFailure withBody(const APIHTTPFailure& failure, std::string body) {
    return APIHTTPFailure{failure.status, std::move(body), failure.headers};
}

} // namespace

AnthropicAPIErrorMapper::AnthropicAPIErrorMapper() : apiErrorMapper_(std::make_shared<DefaultAPIErrorMapper>()) {}

RuvoHarness::APIErrorClassification AnthropicAPIErrorMapper::classify(const APIHTTPFailure& failure) const {
    if (isMessageBearing(failure.status)) {
        if (auto envelope = AnthropicErrorEnvelope::read(failure.body)) {
            return apiErrorMapper_->classify(withBody(failure, std::move(envelope->error.message)));
        }
    }
    return apiErrorMapper_->classify(failure);
}

OpenAIAPIErrorMapper::OpenAIAPIErrorMapper() : apiErrorMapper_(std::make_shared<DefaultAPIErrorMapper>()) {}

RuvoHarness::APIErrorClassification OpenAIAPIErrorMapper::classify(const APIHTTPFailure& failure) const {
    auto envelope = OpenAIErrorEnvelope::read(failure.body);
    if (!envelope) {
        return apiErrorMapper_->classify(failure);
    }
    // Has to precede the message-bearing branch, which also takes 429. With type
    // "insufficient_quota" the result is terminal; a 429 with another type, or none, still reaches
    // the default mapper.
    if (failure.status == 429 && envelope->error.type == "insufficient_quota") {
        return RuvoHarness::APIErrorClassification::terminal(
            RuvoHarness::APIError::quotaExceeded(std::move(envelope->error.message)));
    }
    if (isMessageBearing(failure.status)) {
        return apiErrorMapper_->classify(withBody(failure, std::move(envelope->error.message)));
    }
    // A 500 lands here with its raw JSON body, even though its envelope was readable.
    return apiErrorMapper_->classify(failure);
}

} // namespace RuvoHarnessGateway
