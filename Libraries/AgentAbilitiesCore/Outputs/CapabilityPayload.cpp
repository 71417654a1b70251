/*
 * Gives a tool's answer, whichever type the variant holds, one lead text, one coded form and one
 * hash. Encoding writes the value under its case name, and decoding looks that name up and uses
 * its index to choose the type to read. The case names therefore have to stay in the order of the
 * variant's alternatives.
 */
#include <AgentAbilitiesCore/Outputs/CapabilityPayload.hpp>

#include <AgentAbilitiesCore/ResultSchema/ResultSchemaV2.hpp>

#include <Platform/Foundation/Hasher.hpp>
#include <Platform/Foundation/UnionCoding.hpp>

#include <type_traits>
#include <utility>

namespace AgentAbilitiesCore {

namespace Foundation = Platform::Foundation;

namespace {

// True for a type with an accessible `display` member; `leadText` uses it to choose the types that
// it asks for their own `leadText()`.
template <typename T> constexpr bool hasDisplay = requires(const T& output) {
    output.display;
};

// Turns the run-time index into a compile-time type by counting up: for `wanted` 2, the instances
// 0 and 1 pass the case on and instance 2 decodes it. The instance past the last alternative ends
// the recursion, and reaching it is undefined behaviour, so `wanted` must be below the number of
// alternatives.
template <std::size_t index> CapabilityPayload decodeCase(const Foundation::UnionCase& unionCase, std::size_t wanted) {
    if constexpr (index < std::variant_size_v<CapabilityPayload::Value>) {
        if (wanted == index) {
            using T = std::variant_alternative_t<index, CapabilityPayload::Value>;
            return CapabilityPayload(CapabilityPayload::Value(std::in_place_index<index>, unionCase.value<T>()));
        }
        return decodeCase<index + 1>(unionCase, wanted);
    } else {
        std::unreachable();
    }
}

} // namespace

std::string CapabilityPayload::leadText() const {
    return std::visit(
        [](const auto& value) -> std::string {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, std::string>) {
                return value;
            } else if constexpr (std::is_same_v<T, SparrowickStatus> || std::is_same_v<T, DiskSpace>) {
                return value.sentence();
            } else if constexpr (std::is_same_v<T, CleanupToolOutput> || hasDisplay<T>) {
                return value.leadText();
            } else {
                // A new payload type that matches no branch above must have a `text` member, or
                // this does not compile.
                return value.text;
            }
        },
        value_);
}

Foundation::JSONEncoder CapabilityPayload::encoder() {
    return ResultSchemaV2::encoder();
}

void CapabilityPayload::encode(Foundation::Encoder& encoder) const {
    std::visit([&](const auto& value) { Foundation::encodeUnionCase(encoder, caseName(), value); }, value_);
}

CapabilityPayload CapabilityPayload::decode(const Foundation::Decoder& decoder) {
    const auto unionCase = Foundation::decodeUnionCase(decoder, caseNames, "CapabilityPayload");
    return decodeCase<0>(unionCase, unionCase.index);
}

} // namespace AgentAbilitiesCore

std::size_t std::hash<AgentAbilitiesCore::CapabilityPayload>::operator()(
    const AgentAbilitiesCore::CapabilityPayload& payload) const {
    Platform::Foundation::BasicHasher<Platform::Foundation::TextEquality::exact> hasher;
    hasher.combine(payload.value());
    return hasher.finalize();
}
