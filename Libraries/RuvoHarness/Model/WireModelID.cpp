/*
 * Stores a model identifier as one bare string rather than a keyed container, and reads it back
 * the same way.
 */
#include <RuvoHarness/Model/WireModelID.hpp>

#include <Platform/Foundation/Decoder.hpp>
#include <Platform/Foundation/Encoder.hpp>

namespace RuvoHarness {

void WireModelID::encode(Platform::Foundation::Encoder& encoder) const {
    encoder.encode(rawValue);
}

WireModelID WireModelID::decode(const Platform::Foundation::Decoder& decoder) {
    return WireModelID(decoder.decode<std::string>());
}

} // namespace RuvoHarness
