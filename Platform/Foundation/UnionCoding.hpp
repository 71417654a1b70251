#pragma once

#include <Platform/Foundation/Decoder.hpp>
#include <Platform/Foundation/Encoder.hpp>

#include <cstddef>
#include <initializer_list>
#include <span>
#include <string_view>

namespace Platform::Foundation {

// The one-key union coding: a union is an object with exactly one key, the case's name, whose value is an object
// holding the case's payload: a single unlabelled value under "_0", labelled values under their labels in
// declaration order, nothing for a case without payload.
//
//     void Shape::encode(Encoder& encoder) const {
//         if (auto* circle = std::get_if<Circle>(&value)) {
//             encodeUnionCase(encoder, "circle", circle->radius);            // {"circle":{"_0":2}}
//         } else if (auto* rect = std::get_if<Rect>(&value)) {
//             auto payload = encodeUnionCase(encoder, "rect");               // {"rect":{"width":1,"height":2}}
//             payload.encode("width", rect->width);
//             payload.encode("height", rect->height);
//         } else {
//             encodeUnionCase(encoder, "empty");                             // {"empty":{}}
//         }
//     }
//     Shape Shape::decode(const Decoder& decoder) {
//         auto unionCase = decodeUnionCase(decoder, {"circle", "rect", "empty"}, "Shape");
//         switch (unionCase.index) {
//         case 0: return Shape{Circle{unionCase.value<double>()}};
//         case 1: return Shape{Rect{unionCase.payload.decode<double>("width"),
//         unionCase.payload.decode<double>("height")}}; default: return Shape{Empty{}};
//         }
//     }

/// Writes `{"<caseName>": {}}` and returns the case object, for the payload's values.
KeyedEncodingContainer encodeUnionCase(Encoder& encoder, std::string_view caseName);

/// Writes `{"<caseName>": {"_0": payload}}`.
template <typename T> void encodeUnionCase(Encoder& encoder, std::string_view caseName, const T& payload) {
    encodeUnionCase(encoder, caseName).encode("_0", payload);
}

/// The case read from a union object.
struct UnionCase {
    /// Position of the case in the names given to `decodeUnionCase`.
    std::size_t index;
    std::string_view name;
    /// The case object; keys that name no value of the case are ignored.
    KeyedDecodingContainer payload;

    /// The single unlabelled value, under "_0".
    template <typename T> [[nodiscard]] T value() const { return payload.decode<T>("_0"); }
};

/// Reads a union object: only keys that equal a case name (exactly) count, and there must be exactly one, else the
/// read fails with the type mismatch "Invalid number of keys found, expected one." at the union's path. The case's
/// value must be an object, even for a case without payload. `typeName` names the union in errors.
[[nodiscard]] UnionCase decodeUnionCase(const Decoder& decoder, std::span<const std::string_view> caseNames,
                                        std::string_view typeName = {});
[[nodiscard]] UnionCase decodeUnionCase(const Decoder& decoder, std::initializer_list<std::string_view> caseNames,
                                        std::string_view typeName = {});

} // namespace Platform::Foundation
