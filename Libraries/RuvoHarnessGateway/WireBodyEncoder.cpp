/*
 * Builds one const JSON encoder on first use and lends it by reference.
 */
#include <RuvoHarnessGateway/WireBodyEncoder.hpp>

namespace RuvoHarnessGateway {

const Platform::Foundation::JSONEncoder& wireBodyEncoder() {
    static const Platform::Foundation::JSONEncoder encoder({.sortedKeys = true});
    return encoder;
}

} // namespace RuvoHarnessGateway
