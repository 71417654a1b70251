/*
 * Checks capability names and builds identifiers from them. Both make and decode go through
 * isValidRawValue before they reach the private constructor, which checks nothing itself; make
 * answers a bad name with an empty optional and decode throws.
 */
#include <AgentAbilitiesCore/Catalog/CapabilityID.hpp>

#include <array>

namespace AgentAbilitiesCore {

namespace {

constexpr std::size_t minimumLength = 3;
constexpr std::size_t maximumLength = 64;

constexpr bool isLowerLetter(char c) {
    return c >= 'a' && c <= 'z';
}

} // namespace

// Every accepted scalar is ASCII and every byte of a longer scalar is rejected, so counting and checking bytes is
// exact.
bool CapabilityID::isValidRawValue(std::string_view rawValue) noexcept {
    // The length test comes first, since front() on an empty view is undefined.
    if (rawValue.size() < minimumLength || rawValue.size() > maximumLength || !isLowerLetter(rawValue.front())) {
        return false;
    }
    for (const char c : rawValue) {
        if (!isLowerLetter(c) && !(c >= '0' && c <= '9') && c != '_') {
            return false;
        }
    }
    return true;
}

std::optional<CapabilityID> CapabilityID::make(std::string_view rawValue) {
    if (!isValidRawValue(rawValue)) {
        return std::nullopt;
    }
    return CapabilityID(std::string(rawValue));
}

void CapabilityID::encode(Platform::Foundation::Encoder& encoder) const {
    encoder.encode(rawValue_);
}

CapabilityID CapabilityID::decode(const Platform::Foundation::Decoder& decoder) {
    auto rawValue = decoder.decode<std::string>();
    if (!isValidRawValue(rawValue)) {
        throw decoder.dataCorruptedError("Invalid capability id " + rawValue);
    }
    return CapabilityID(std::move(rawValue));
}

std::span<const CapabilityID> CapabilityID::scans() {
    // Static, so the returned span stays valid after the call. The literals skip the name check
    // and repeat the text of the class constants, so both places must change together.
    static const std::array<CapabilityID, 7> list{
        CapabilityID("scan_junk"),
        CapabilityID("scan_app_leftovers"),
        CapabilityID("scan_apps_32bit"),
        CapabilityID("scan_applications"),
        CapabilityID("scan_app_updates"),
        CapabilityID("scan_duplicates"),
        CapabilityID("scan_purgeable_space"),
    };
    return list;
}

} // namespace AgentAbilitiesCore
