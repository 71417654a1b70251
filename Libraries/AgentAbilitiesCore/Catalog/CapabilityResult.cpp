/*
 * Writes a call result as a union with one named case, reads it back through the matching factory,
 * and hashes it.
 */
#include <AgentAbilitiesCore/Catalog/CapabilityResult.hpp>

#include <Platform/Foundation/Hasher.hpp>
#include <Platform/Foundation/UnionCoding.hpp>

namespace AgentAbilitiesCore {

namespace Foundation = Platform::Foundation;

void CapabilityResult::encode(Foundation::Encoder& encoder) const {
    if (const auto* success = payload()) {
        Foundation::encodeUnionCase(encoder, "success", *success);
    } else {
        Foundation::encodeUnionCase(encoder, "failure", *failure());
    }
}

CapabilityResult CapabilityResult::decode(const Foundation::Decoder& decoder) {
    // The index is the position in this list, so the order of the names has to agree with the test
    // below: 0 is "success", and what remains is "failure".
    const auto unionCase = Foundation::decodeUnionCase(decoder, {"success", "failure"}, "CapabilityResult");
    if (unionCase.index == 0) {
        return success(unionCase.value<CapabilityPayload>());
    }
    return failure(unionCase.value<CapabilityFailure>());
}

} // namespace AgentAbilitiesCore

std::size_t
std::hash<AgentAbilitiesCore::CapabilityResult>::operator()(const AgentAbilitiesCore::CapabilityResult& result) const {
    // The index of the alternative goes in beside its hash, so a payload and a failure whose own
    // hashes coincide still feed different input.
    return Platform::Foundation::hashValues(
        result.value().index(), result.payload()
                                    ? std::hash<AgentAbilitiesCore::CapabilityPayload>{}(*result.payload())
                                    : std::hash<AgentAbilitiesCore::CapabilityFailure>{}(*result.failure()));
}
