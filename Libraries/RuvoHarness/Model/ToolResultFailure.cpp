/*
 * Stores a failure kind as a bare string and accepts any string on loading, so kinds without a
 * named constant survive a round trip.
 */
#include <RuvoHarness/Model/ToolResultFailure.hpp>

#include <Platform/Foundation/Decoder.hpp>
#include <Platform/Foundation/Encoder.hpp>

namespace RuvoHarness {

void ToolResultFailure::Kind::encode(Platform::Foundation::Encoder& encoder) const {
    encoder.encode(rawValue);
}

ToolResultFailure::Kind ToolResultFailure::Kind::decode(const Platform::Foundation::Decoder& decoder) {
    return Kind(decoder.decode<std::string>());
}

} // namespace RuvoHarness
