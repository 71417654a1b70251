#include <RuvoDomain/Turn/RuvoToolID.hpp>

#include <Platform/Foundation/Unicode.hpp>

namespace RuvoDomain {

namespace Foundation = Platform::Foundation;

std::optional<RuvoToolID> RuvoToolID::make(std::string_view tarnToolID) {
    const auto firstDot = tarnToolID.find('.');
    if (firstDot == std::string_view::npos) {
        return std::nullopt;
    }
    const auto rest = tarnToolID.substr(firstDot + 1);
    return RuvoToolID(std::string(tarnToolID.substr(0, firstDot)), std::string(rest.substr(0, rest.find('.'))));
}

std::string RuvoToolID::tarnToolID() const {
    return manifestID_ + "." + commandID_;
}

bool operator==(const RuvoToolID& a, const RuvoToolID& b) {
    return Foundation::Unicode::equivalent(a.manifestID_, b.manifestID_) &&
           Foundation::Unicode::equivalent(a.commandID_, b.commandID_);
}

void RuvoToolID::encode(Foundation::Encoder& encoder) const {
    auto container = encoder.container();
    container.encode("manifestID", manifestID_);
    container.encode("commandID", commandID_);
}

RuvoToolID RuvoToolID::decode(const Foundation::Decoder& decoder) {
    const auto container = decoder.container();
    auto manifestID = container.decode<std::string>("manifestID");
    auto commandID = container.decode<std::string>("commandID");
    return RuvoToolID(std::move(manifestID), std::move(commandID));
}

} // namespace RuvoDomain

std::size_t std::hash<RuvoDomain::RuvoToolID>::operator()(const RuvoDomain::RuvoToolID& toolID) const {
    return Platform::Foundation::hashValues(toolID.manifestID(), toolID.commandID());
}
