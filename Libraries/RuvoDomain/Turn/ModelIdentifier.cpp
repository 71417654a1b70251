/*
 * Builds the two fixed model identifiers, each on its first request, and hands out references that
 * stay valid until program exit.
 */
#include <RuvoDomain/Turn/ModelIdentifier.hpp>

namespace RuvoDomain {

const ModelIdentifier& ModelIdentifier::gateway() {
    static const ModelIdentifier identifier("anthropic/claude-sonnet-5-5");
    return identifier;
}

const ModelIdentifier& ModelIdentifier::defaultModel() {
    static const ModelIdentifier identifier("claude-sonnet-5-5");
    return identifier;
}

} // namespace RuvoDomain
