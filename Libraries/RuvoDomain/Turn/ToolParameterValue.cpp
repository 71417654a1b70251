/*
 * Compares, orders, hashes and codes tool argument values and the maps that hold them by name. The
 * variant's index ties the parts together: it selects the case name when encoding, is compared
 * before any payload and goes into the hash. Text is matched by canonical Unicode form, both in
 * string values and in parameter names. Comparing and hashing whole maps relies on the sorted
 * order that CanonicalTextLess gives them.
 */
#include <RuvoDomain/Turn/ToolParameterValue.hpp>

#include <algorithm>
#include <bit>

namespace RuvoDomain {

namespace Foundation = Platform::Foundation;

namespace {

// Must list the cases in the order of the alternatives in Storage; std::int64_t has index 1, hence
// "int".
constexpr std::string_view caseNames[] = {"float", "int", "bool", "string", "url", "date", "array"};

// Without the cast, a platform with signed char would see bytes from 0x80 up as negative and count
// them as ASCII.
bool isASCII(const std::string& text) {
    return std::ranges::all_of(text, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

} // namespace

bool CanonicalTextLess::operator()(const std::string& a, const std::string& b) const {
    // ASCII text is its own canonical composition, so the plain comparison gives the same order
    // without composing. Otherwise "é" as one code point and as "e" plus U+0301 compose alike,
    // neither is less, and the map treats them as one key.
    if (isASCII(a) && isASCII(b)) {
        return a < b;
    }
    return Foundation::Unicode::canonicalComposition(a) < Foundation::Unicode::canonicalComposition(b);
}

bool operator==(const ToolParameterValue& a, const ToolParameterValue& b) {
    // Different cases are never equal, so int 1 is not float 1.0. Equal indexes also guarantee
    // that std::get below finds a string in b.
    if (a.storage_.index() != b.storage_.index()) {
        return false;
    }
    if (const auto* text = std::get_if<std::string>(&a.storage_)) {
        return Foundation::Unicode::equivalent(*text, std::get<std::string>(b.storage_));
    }
    // For arrays the vector comparison calls this operator for each element, so nested strings are
    // matched as Unicode text too.
    return a.storage_ == b.storage_;
}

void ToolParameterValue::encode(Foundation::Encoder& encoder) const {
    std::visit([&](const auto& payload) { Foundation::encodeUnionCase(encoder, caseNames[storage_.index()], payload); },
               storage_);
}

ToolParameterValue ToolParameterValue::decode(const Foundation::Decoder& decoder) {
    const auto unionCase = Foundation::decodeUnionCase(decoder, caseNames, "ToolParameterValue");
    switch (unionCase.index) {
    case 0:
        return ToolParameterValue(unionCase.value<float>());
    case 1:
        return ToolParameterValue(unionCase.value<std::int64_t>());
    case 2:
        return ToolParameterValue(unionCase.value<bool>());
    case 3:
        return ToolParameterValue(unionCase.value<std::string>());
    case 4:
        return ToolParameterValue(unionCase.value<Foundation::URL>());
    case 5:
        return ToolParameterValue(unionCase.value<Foundation::Date>());
    default:
        return ToolParameterValue(unionCase.value<Array>());
    }
}

// Walking both maps in step works because they share one ordering. A map with an extra entry is
// unequal, whatever the common entries hold.
bool equivalent(const ToolParameters& a, const ToolParameters& b) {
    return std::ranges::equal(a, b, [](const auto& x, const auto& y) {
        return Foundation::Unicode::equivalent(x.first, y.first) && x.second == y.second;
    });
}

// Entries are visited in key order, so maps filled in a different sequence but with the same
// content give the same hash.
std::size_t hashParameters(const ToolParameters& parameters) {
    Foundation::Hasher hasher;
    hasher.combine(parameters.size());
    for (const auto& [name, value] : parameters) {
        hasher.combine(name).combine(value);
    }
    return hasher.finalize();
}

} // namespace RuvoDomain

std::size_t std::hash<RuvoDomain::ToolParameterValue>::operator()(const RuvoDomain::ToolParameterValue& value) const {
    using Platform::Foundation::Unicode::hashCombine;
    const auto& storage = value.storage();
    const auto payloadHash = std::visit(
        [](const auto& payload) -> std::size_t {
            using T = std::decay_t<decltype(payload)>;
            if constexpr (std::is_same_v<T, float>) {
                // Zero and negative zero compare equal but differ in the sign bit, so both must be
                // hashed from the same bits.
                return std::hash<std::uint32_t>{}(std::bit_cast<std::uint32_t>(payload == 0.0f ? 0.0f : payload));
            } else if constexpr (std::is_same_v<T, Platform::Foundation::URL>) {
                return std::hash<std::string>{}(payload.absoluteString());
            } else {
                return Platform::Foundation::hashValues(payload);
            }
        },
        storage);
    return hashCombine(hashCombine(0, storage.index()), payloadHash);
}
