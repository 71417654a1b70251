#include <Platform/Foundation/UnionCoding.hpp>

namespace Platform::Foundation {

KeyedEncodingContainer encodeUnionCase(Encoder& encoder, std::string_view caseName) {
    return encoder.container().nestedContainer(caseName);
}

struct detail::DecoderAccess {
    static JSONValue::Kind kind(const Decoder& decoder) noexcept { return decoder.kind(); }
};

UnionCase decodeUnionCase(const Decoder& decoder, std::span<const std::string_view> caseNames,
                          std::string_view typeName) {
    // The union's name appears only in errors.
    const auto type = [&] { return typeName.empty() ? std::string("union") : std::string(typeName); };
    const JSONValue::Kind kind = detail::DecoderAccess::kind(decoder);
    if (kind != JSONValue::Kind::object) {
        if (kind == JSONValue::Kind::null) {
            throw DecodingError::valueNotFound(decoder.codingPath(), type(),
                                               "Cannot get keyed decoding container -- found null value instead.");
        }
        throw decoder.typeMismatchError(type(), detail::typeMismatchDescription(type(), kind));
    }
    const KeyedDecodingContainer object = decoder.container();
    std::size_t found = 0;
    std::size_t index = 0;
    for (std::size_t candidate = 0; candidate < caseNames.size(); ++candidate) {
        if (object.contains(caseNames[candidate])) {
            ++found;
            index = candidate;
        }
    }
    if (found != 1) {
        throw decoder.typeMismatchError(type(), "Invalid number of keys found, expected one.");
    }
    const std::string_view name = caseNames[index];
    const Decoder caseDecoder = object.decoder(name);
    const JSONValue::Kind caseKind = detail::DecoderAccess::kind(caseDecoder);
    if (caseKind != JSONValue::Kind::object) {
        throw DecodingError::typeMismatch(caseDecoder.codingPath(), "Dictionary",
                                          detail::typeMismatchDescription("Dictionary", caseKind));
    }
    return UnionCase{index, name, caseDecoder.container()};
}

UnionCase decodeUnionCase(const Decoder& decoder, std::initializer_list<std::string_view> caseNames,
                          std::string_view typeName) {
    return decodeUnionCase(decoder, std::span<const std::string_view>(caseNames.begin(), caseNames.size()), typeName);
}

} // namespace Platform::Foundation
