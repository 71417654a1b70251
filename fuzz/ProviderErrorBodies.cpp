// Provider error bodies: any status and body classify without throwing; the provider mappers retry exactly the
// statuses the default mapper retries (the OpenAI quota answer aside) and keep the raw body for the statuses that
// carry no message.
#include "FuzzCheck.hpp"

#include <RuvoHarnessGateway/AnthropicAPIErrorMapper.hpp>
#include <RuvoHarnessGateway/DefaultAPIErrorMapper.hpp>
#include <RuvoHarnessGateway/OpenAIAPIErrorMapper.hpp>
#include <RuvoHarnessGateway/ProviderErrorEnvelopes.hpp>

#include <RuvoHarness/Model/APIError.hpp>

#include <charconv>

using RuvoHarness::APIHTTPFailure;

// The first part of the input supplies the status and the second the body. The expected verdict is
// worked out here from the default mapper's status list and the OpenAI envelope, then compared
// with each provider mapper's own.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const RuvoFuzz::TwoParts input(RuvoFuzz::text(data, size));
    int status = 0;
    // Parsing stops at the first character that is not a digit, so "429x" gives 429. Text without
    // a leading number, or with one too large for int, leaves the status at 0.
    std::from_chars(input.first.data(), input.first.data() + input.first.size(), status);
    const APIHTTPFailure failure{status, std::string(input.second), APIHTTPFailure::Headers{{"Retry-After", "1"}}};

    (void)RuvoHarnessGateway::AnthropicErrorEnvelope::read(input.second);
    const auto openAIEnvelope = RuvoHarnessGateway::OpenAIErrorEnvelope::read(input.second);
    const RuvoHarnessGateway::DefaultAPIErrorMapper standard;
    const bool retryable = standard.retryableStatuses().contains(status);
    const bool quota = status == 429 && openAIEnvelope && openAIEnvelope->error.type == "insufficient_quota";
    const RuvoHarnessGateway::AnthropicAPIErrorMapper anthropic;
    const RuvoHarnessGateway::OpenAIAPIErrorMapper openAI;
    for (const RuvoHarness::APIErrorMapping* mapper : {static_cast<const RuvoHarness::APIErrorMapping*>(&anthropic),
                                                       static_cast<const RuvoHarness::APIErrorMapping*>(&openAI)}) {
        const auto verdict = mapper->classify(failure);
        // For a 429 whose error type is "insufficient_quota", OpenAI must not retry, while
        // Anthropic still follows the default list.
        const bool expectRetry = retryable && !(mapper == &openAI && quota);
        RUVO_FUZZ_CHECK((verdict.kind() == RuvoHarness::APIErrorClassification::Case::retry) == expectRetry);
        if (status != 401 && status != 403 && status != 429) {
            try {
                // The error is held as an exception pointer, so rethrowing is how its type and
                // content are reached. Anything other than an APIError leaves the function
                // uncaught and ends the run.
                std::rethrow_exception(verdict.error());
            } catch (const RuvoHarness::APIError& error) {
                RUVO_FUZZ_CHECK(error.failure() && error.failure()->body == failure.body);
            }
        }
    }
    return 0;
}
