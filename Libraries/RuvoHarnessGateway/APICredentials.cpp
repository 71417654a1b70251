/*
 * Chooses by the scheme variant whether the key goes bare into a named header or prefixed into
 * Authorization.
 */
#include <RuvoHarnessGateway/APICredentials.hpp>

namespace RuvoHarnessGateway {

void APICredentials::apply(Platform::HTTP::URLRequest& request) const {
    if (const auto* header = std::get_if<Header>(&scheme)) {
        request.setValue(apiKey, header->name);
    } else {
        request.setValue("Bearer " + apiKey, "Authorization");
    }
}

} // namespace RuvoHarnessGateway
