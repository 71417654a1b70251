/*
 * Converts between UTF-8 zone identifiers and ICU's time zone objects, whose strings are UTF-16.
 */
#include <Platform/Foundation/ICUTimeZone.hpp>

#include <cstdint>

namespace Platform::Foundation {

std::unique_ptr<icu::TimeZone> icuTimeZone(std::string_view name) {
    // createTimeZone gives its result to the caller to delete, hence the unique_ptr.
    return std::unique_ptr<icu::TimeZone>(icu::TimeZone::createTimeZone(
        icu::UnicodeString::fromUTF8(icu::StringPiece(name.data(), static_cast<std::int32_t>(name.size())))));
}

std::string identifierOf(const icu::TimeZone& zone) {
    icu::UnicodeString identifier;
    zone.getID(identifier);
    std::string name;
    identifier.toUTF8String(name);
    return name;
}

} // namespace Platform::Foundation
