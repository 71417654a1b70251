/*
 * Writes, reads and hashes the record of where a message came from, as an origin object with
 * optional device and model objects inside it. Optional members go through encodeIfPresent and
 * decodeIfPresent, the others through encode and decode. Writing and reading must agree on both
 * the key and that choice, so a change to one side needs the same change on the other.
 */
#include <RuvoHarness/Model/MessageOrigin.hpp>

#include <Platform/Foundation/Decoder.hpp>
#include <Platform/Foundation/Encoder.hpp>
#include <Platform/Foundation/Hasher.hpp>

namespace RuvoHarness {

void DeviceContext::encode(Platform::Foundation::Encoder& encoder) const {
    auto container = encoder.container();
    container.encode("deviceID", deviceID);
    container.encodeIfPresent("displayName", displayName);
    container.encode("platform", platform);
}

DeviceContext DeviceContext::decode(const Platform::Foundation::Decoder& decoder) {
    auto container = decoder.container();
    // The braces fill members by position, so these reads must follow the order in which
    // DeviceContext declares them. deviceID and platform are both strings; swapped, they would
    // compile and trade values.
    return DeviceContext{container.decode<std::string>("deviceID"),
                         container.decodeIfPresent<std::string>("displayName"),
                         container.decode<std::string>("platform")};
}

void ModelContext::encode(Platform::Foundation::Encoder& encoder) const {
    auto container = encoder.container();
    container.encode("fallbackUsed", fallbackUsed);
    container.encodeIfPresent("provider", provider);
    container.encode("requestedModel", requestedModel);
    container.encodeIfPresent("requestID", requestID);
    container.encodeIfPresent("respondingModel", respondingModel);
    container.encodeIfPresent("stopReason", stopReason);
}

ModelContext ModelContext::decode(const Platform::Foundation::Decoder& decoder) {
    auto container = decoder.container();
    // Position decides here too. The last three members are all optional strings, so the compiler
    // wouldn't notice if their reads were reordered.
    return ModelContext{container.decode<bool>("fallbackUsed"),
                        container.decodeIfPresent<std::string>("provider"),
                        container.decode<std::string>("requestedModel"),
                        container.decodeIfPresent<std::string>("requestID"),
                        container.decodeIfPresent<std::string>("respondingModel"),
                        container.decodeIfPresent<std::string>("stopReason")};
}

void MessageOrigin::encode(Platform::Foundation::Encoder& encoder) const {
    auto container = encoder.container();
    container.encodeIfPresent("device", device);
    container.encodeIfPresent("model", model);
    container.encodeIfPresent("producerVersion", producerVersion);
    // Written unconditionally, even when it holds the default, user. Reading uses decode as well,
    // so the struct's default never fills in for the key.
    container.encode("source", source);
}

MessageOrigin MessageOrigin::decode(const Platform::Foundation::Decoder& decoder) {
    auto container = decoder.container();
    return MessageOrigin{container.decodeIfPresent<DeviceContext>("device"),
                         container.decodeIfPresent<ModelContext>("model"),
                         container.decodeIfPresent<std::string>("producerVersion"), container.decode<Source>("source")};
}

} // namespace RuvoHarness

std::size_t std::hash<RuvoHarness::DeviceContext>::operator()(const RuvoHarness::DeviceContext& device) const noexcept {
    return Platform::Foundation::hashValues(device.deviceID, device.displayName, device.platform);
}

std::size_t std::hash<RuvoHarness::ModelContext>::operator()(const RuvoHarness::ModelContext& model) const noexcept {
    // Covers the same six members that the field table compares. Hashing something that equality
    // ignores would let equal values land in different buckets.
    return Platform::Foundation::hashValues(model.fallbackUsed, model.provider, model.requestedModel, model.requestID,
                                            model.respondingModel, model.stopReason);
}

std::size_t std::hash<RuvoHarness::MessageOrigin>::operator()(const RuvoHarness::MessageOrigin& origin) const noexcept {
    // The nested device and model take part as whole optionals, so an origin without a device
    // differs in its hash input from one that has it.
    return Platform::Foundation::hashValues(origin.device, origin.model, origin.producerVersion, origin.source);
}
