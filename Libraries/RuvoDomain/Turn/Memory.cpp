/*
 * Compares, encodes, decodes and hashes the value of a memory, which is a text, an integer, a
 * double or a boolean. The position of the type in the variant ties the parts together: it picks
 * the case name when encoding and the payload type when decoding.
 */
#include <RuvoDomain/Turn/Memory.hpp>

namespace RuvoDomain {

namespace Foundation = Platform::Foundation;

bool operator==(const Memory::Value& a, const Memory::Value& b) {
    // Different kinds are unequal, even integer 1 and double 1.0. The std::get below relies on
    // this test, as it throws on the wrong kind.
    if (a.storage_.index() != b.storage_.index()) {
        return false;
    }
    if (const auto* text = std::get_if<std::string>(&a.storage_)) {
        return Foundation::Unicode::equivalent(*text, std::get<std::string>(b.storage_));
    }
    return a.storage_ == b.storage_;
}

void Memory::Value::encode(Foundation::Encoder& encoder) const {
    // The order must match the types in Storage, because the variant's index selects the name: an
    // integer has index 1 and gives "integer".
    static constexpr std::string_view names[] = {"string", "integer", "double", "boolean"};
    std::visit([&](const auto& payload) { Foundation::encodeUnionCase(encoder, names[storage_.index()], payload); },
               storage_);
}

Memory::Value Memory::Value::decode(const Foundation::Decoder& decoder) {
    // Same names in the same order as in encode(), so the index found here leads to the matching
    // payload type.
    const auto unionCase = Foundation::decodeUnionCase(decoder, {"string", "integer", "double", "boolean"}, "Value");
    switch (unionCase.index) {
    case 0:
        return Value(unionCase.value<std::string>());
    case 1:
        return Value(unionCase.value<std::int64_t>());
    case 2:
        return Value(unionCase.value<double>());
    // Index 3, the boolean, lands here, which also gives every path a return.
    default:
        return Value(unionCase.value<bool>());
    }
}

} // namespace RuvoDomain

std::size_t std::hash<RuvoDomain::Memory::Value>::operator()(const RuvoDomain::Memory::Value& value) const {
    // std::hash<double> hashes 0 and -0 alike, as equality wants.
    return Platform::Foundation::hashValues(value.storage());
}
