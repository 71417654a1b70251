#include <Platform/Foundation/UnionCoding.hpp>

namespace Platform::Foundation {

KeyedEncodingContainer encodeUnionCase(Encoder& encoder, std::string_view caseName) {
    return encoder.container().nestedContainer(caseName);
}

UnionCase decodeUnionCase(const Decoder& decoder, std::span<const std::string_view> caseNames,
                          std::string_view typeName) {
    const std::string type = typeName.empty() ? std::string("union") : std::string(typeName);
    const JSONObject* object = decoder.value().objectValue();
    if (!object) {
        if (decoder.value().isNull()) {
            throw DecodingError::valueNotFound(decoder.codingPath(), type,
                                               "Cannot get keyed decoding container -- found null value instead.");
        }
        throw decoder.typeMismatchError(type, detail::typeMismatchDescription(type, decoder.value()));
    }
    std::size_t found = 0;
    std::size_t index = 0;
    for (std::size_t candidate = 0; candidate < caseNames.size(); ++candidate) {
        if (object->contains(caseNames[candidate])) {
            ++found;
            index = candidate;
        }
    }
    if (found != 1) {
        throw decoder.typeMismatchError(type, "Invalid number of keys found, expected one.");
    }
    const std::string_view name = caseNames[index];
    const JSONValue& caseValue = *object->find(name);
    const CodingPath casePath = decoder.codingPath().appending(name);
    const JSONObject* payload = caseValue.objectValue();
    if (!payload) {
        throw DecodingError::typeMismatch(casePath, "Dictionary",
                                          detail::typeMismatchDescription("Dictionary", caseValue));
    }
    return UnionCase{index, name, KeyedDecodingContainer(*payload, decoder.options(), casePath)};
}

UnionCase decodeUnionCase(const Decoder& decoder, std::initializer_list<std::string_view> caseNames,
                          std::string_view typeName) {
    return decodeUnionCase(decoder, std::span<const std::string_view>(caseNames.begin(), caseNames.size()), typeName);
}

} // namespace Platform::Foundation
