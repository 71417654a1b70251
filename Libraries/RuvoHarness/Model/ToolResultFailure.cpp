#include <RuvoHarness/Model/ToolResultFailure.hpp>

#include <Platform/Foundation/Decoder.hpp>
#include <Platform/Foundation/Encoder.hpp>
#include <Platform/Foundation/Hasher.hpp>

namespace RuvoHarness {

void ToolResultFailure::Kind::encode(Platform::Foundation::Encoder& encoder) const {
    encoder.encode(rawValue);
}

ToolResultFailure::Kind ToolResultFailure::Kind::decode(const Platform::Foundation::Decoder& decoder) {
    return Kind(decoder.decode<std::string>());
}

void ToolResultFailure::encode(Platform::Foundation::Encoder& encoder) const {
    auto container = encoder.container();
    container.encode("kind", kind_);
    container.encode("message", message_);
    container.encode("recoverable", recoverable_);
}

ToolResultFailure ToolResultFailure::decode(const Platform::Foundation::Decoder& decoder) {
    auto container = decoder.container();
    return ToolResultFailure(container.decode<Kind>("kind"), container.decode<std::string>("message"),
                             container.decode<bool>("recoverable"));
}

} // namespace RuvoHarness

std::size_t
std::hash<RuvoHarness::ToolResultFailure>::operator()(const RuvoHarness::ToolResultFailure& failure) const noexcept {
    return Platform::Foundation::hashValues(failure.kind(), failure.message(), failure.recoverable());
}
