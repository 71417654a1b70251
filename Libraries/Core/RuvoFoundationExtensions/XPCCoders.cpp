/*
 * Holds each JSON coder as a const static local, which C++ initialises once even when threads race
 * on the first call. Both need the same date strategy to understand each other.
 */
#include <RuvoFoundationExtensions/XPCCoders.hpp>

namespace RuvoFoundationExtensions {

const Platform::Foundation::JSONEncoder& xpcEncoder() {
    static const Platform::Foundation::JSONEncoder encoder(
        {.dateCodingStrategy = Platform::Foundation::DateCodingStrategy::iso8601});
    return encoder;
}

const Platform::Foundation::JSONDecoder& xpcDecoder() {
    static const Platform::Foundation::JSONDecoder decoder(
        {.dateCodingStrategy = Platform::Foundation::DateCodingStrategy::iso8601});
    return decoder;
}

} // namespace RuvoFoundationExtensions
