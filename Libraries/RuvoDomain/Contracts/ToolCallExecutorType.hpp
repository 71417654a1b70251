#pragma once

#include <RuvoDomain/Turn/ToolCall.hpp>
#include <RuvoDomain/Turn/ToolCallResult.hpp>

namespace RuvoDomain {

/// A tool-call executor: runs one call and gives its result, synchronously.
class ToolCallExecutorType {
public:
    virtual ~ToolCallExecutorType() = default;

    [[nodiscard]] virtual ToolCallResult execute(const ToolCall& call) = 0;
};

} // namespace RuvoDomain
