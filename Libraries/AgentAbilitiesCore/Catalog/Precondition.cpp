/*
 * Writes the message of a broken precondition to standard error and aborts the process.
 */
#include <AgentAbilitiesCore/Catalog/Precondition.hpp>

#include <cstdio>
#include <cstdlib>

namespace AgentAbilitiesCore::detail {

void preconditionFailure(std::string_view message) {
    // The precision bounds the read, because a `string_view` need not end in a null character.
    std::fprintf(stderr, "Precondition failed: %.*s\n", static_cast<int>(message.size()), message.data());
    std::fflush(stderr);
    std::abort();
}

} // namespace AgentAbilitiesCore::detail
