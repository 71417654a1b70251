#pragma once

#include <RuvoHarness/Model/APIErrorClassification.hpp>
#include <RuvoHarness/Model/APIHTTPFailure.hpp>

namespace RuvoHarness {

/// Turns a provider's failed HTTP answer into a verdict. Mappers hold no mutable state and may be called from any
/// task.
class APIErrorMapping {
public:
    virtual ~APIErrorMapping() = default;

    [[nodiscard]] virtual APIErrorClassification classify(const APIHTTPFailure& failure) const = 0;
};

} // namespace RuvoHarness
