/*
 * Picks the error that ends the stream out of whichever alternative the verdict holds.
 */
#include <RuvoHarness/Model/APIErrorClassification.hpp>

namespace RuvoHarness {

const std::exception_ptr& APIErrorClassification::error() const {
    if (const auto* retry = ifRetry()) {
        return retry->ifExhausted;
    }
    return std::get<Terminal>(verdict_).error;
}

} // namespace RuvoHarness
