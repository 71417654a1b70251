/*
 * Gives a turn's failure reason its text, equality, JSON form and hash. Each function first finds
 * out which alternative the variant holds, and equality and hash both build on description(), so a
 * change to that text reaches them too.
 */
#include <RuvoDomain/Turn/TurnFailureReason.hpp>

namespace RuvoDomain {

namespace Foundation = Platform::Foundation;

std::string TurnFailureReason::description() const {
    if (const auto* known = std::get_if<Known>(&value_)) {
        return std::string(Foundation::rawValue(known->kind));
    }
    if (const auto* authentication = std::get_if<Authentication>(&value_)) {
        return authentication->description;
    }
    // The two checks above leave Generic as the one alternative, so std::get cannot throw here.
    return std::get<Generic>(value_).description;
}

bool operator==(const TurnFailureReason& a, const TurnFailureReason& b) {
    // An authentication failure and a generic one with the same description stay different. Past
    // this check b holds the same alternative as a, which the std::get below relies on.
    if (a.value_.index() != b.value_.index()) {
        return false;
    }
    if (const auto* known = std::get_if<TurnFailureReason::Known>(&a.value_)) {
        return known->kind == std::get<TurnFailureReason::Known>(b.value_).kind;
    }
    return Foundation::Unicode::equivalent(a.description(), b.description());
}

void TurnFailureReason::encode(Foundation::Encoder& encoder) const {
    if (const auto* known = std::get_if<Known>(&value_)) {
        Foundation::encodeUnionCase(encoder, "known", known->kind);
    } else if (const auto* authentication = std::get_if<Authentication>(&value_)) {
        // The text sits under a named "description" key, while a known kind is passed as the
        // case's unnamed payload; decode reads the two forms in the same way.
        Foundation::encodeUnionCase(encoder, "authentication").encode("description", authentication->description);
    } else {
        Foundation::encodeUnionCase(encoder, "generic").encode("description", std::get<Generic>(value_).description);
    }
}

TurnFailureReason TurnFailureReason::decode(const Foundation::Decoder& decoder) {
    const auto unionCase =
        Foundation::decodeUnionCase(decoder, {"authentication", "known", "generic"}, "TurnFailureReason");
    // The index counts positions in the name list above, so list and cases must be reordered
    // together.
    switch (unionCase.index) {
    case 0:
        return authentication(unionCase.payload.decode<std::string>("description"));
    case 1:
        return known(unionCase.value<Kind>());
    default:
        return generic(unionCase.payload.decode<std::string>("description"));
    }
}

} // namespace RuvoDomain

std::size_t std::hash<RuvoDomain::TurnFailureReason>::operator()(const RuvoDomain::TurnFailureReason& reason) const {
    // A known kind goes in through its raw value: known(rateLimited) feeds 1 and "rateLimited".
    return Platform::Foundation::hashValues(reason.value().index(), reason.description());
}
