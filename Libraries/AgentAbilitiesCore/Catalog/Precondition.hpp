#pragma once

#include <string_view>

namespace AgentAbilitiesCore::detail {

/// Stops the process with `message` on standard error: values built by the program's own code against their rules
/// are a programming error, never an outcome to handle.
[[noreturn]] void preconditionFailure(std::string_view message);

} // namespace AgentAbilitiesCore::detail
