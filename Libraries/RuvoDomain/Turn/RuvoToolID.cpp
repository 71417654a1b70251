/*
 * Converts between dotted tool text and its two parts; a third segment is lost, so "m.c.d" comes
 * back as "m.c".
 */
#include <RuvoDomain/Turn/RuvoToolID.hpp>

namespace RuvoDomain {

std::optional<RuvoToolID> RuvoToolID::make(std::string_view tarnToolID) {
    const auto firstDot = tarnToolID.find('.');
    if (firstDot == std::string_view::npos) {
        return std::nullopt;
    }
    // For "m." the start equals the length, which substr accepts and answers with empty text.
    const auto rest = tarnToolID.substr(firstDot + 1);
    return RuvoToolID(std::string(tarnToolID.substr(0, firstDot)), std::string(rest.substr(0, rest.find('.'))));
}

std::string RuvoToolID::tarnToolID() const {
    return manifestID_ + "." + commandID_;
}

} // namespace RuvoDomain
