#pragma once

#include <Platform/Foundation/Coding.hpp>

#include <array>
#include <cstddef>
#include <functional>
#include <string_view>
#include <utility>

namespace RuvoPIIDetection {

/// The kind of a personal-data finding. Raw value: the case name.
enum class PIIType {
    email,
    phoneNumber,
    socialSecurityNumber,
    creditCardNumber,
    ipAddress,
    macAddress,
    personName,
    properName,
    postalAddress,
    date,
    url,
    homeDirectory,
    filename,
    path,
    secret,
    iban,
    idNumber,
};

constexpr auto rawValues(PIIType) {
    return std::to_array<std::pair<PIIType, std::string_view>>({
        {PIIType::email, "email"},
        {PIIType::phoneNumber, "phoneNumber"},
        {PIIType::socialSecurityNumber, "socialSecurityNumber"},
        {PIIType::creditCardNumber, "creditCardNumber"},
        {PIIType::ipAddress, "ipAddress"},
        {PIIType::macAddress, "macAddress"},
        {PIIType::personName, "personName"},
        {PIIType::properName, "properName"},
        {PIIType::postalAddress, "postalAddress"},
        {PIIType::date, "date"},
        {PIIType::url, "url"},
        {PIIType::homeDirectory, "homeDirectory"},
        {PIIType::filename, "filename"},
        {PIIType::path, "path"},
        {PIIType::secret, "secret"},
        {PIIType::iban, "iban"},
        {PIIType::idNumber, "idNumber"},
    });
}

/// Every case, in declaration order.
inline constexpr std::array allPIITypes{
    PIIType::email,
    PIIType::phoneNumber,
    PIIType::socialSecurityNumber,
    PIIType::creditCardNumber,
    PIIType::ipAddress,
    PIIType::macAddress,
    PIIType::personName,
    PIIType::properName,
    PIIType::postalAddress,
    PIIType::date,
    PIIType::url,
    PIIType::homeDirectory,
    PIIType::filename,
    PIIType::path,
    PIIType::secret,
    PIIType::iban,
    PIIType::idNumber,
};

/// The text that stands for a finding of this kind in redacted text ("~" for a home folder, brackets elsewhere).
[[nodiscard]] std::string_view placeholder(PIIType type);

/// Between findings that start at the same offset, the smaller number wins.
[[nodiscard]] int priority(PIIType type);

} // namespace RuvoPIIDetection

template <> struct std::hash<RuvoPIIDetection::PIIType> {
    std::size_t operator()(RuvoPIIDetection::PIIType value) const noexcept {
        return std::hash<std::string_view>{}(Platform::Foundation::rawValue(value));
    }
};
