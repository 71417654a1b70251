#pragma once

#include <Platform/Foundation/Date.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace DravixPlatformService {

/// A legal agreement the user is asked to accept; `id` is what an acceptance names.
struct Agreement {
    enum class Kind { termsOfUse, privacyPolicy };

    std::string id;
    Kind kind = Kind::termsOfUse;
    std::string title;
    std::string content;
    Platform::Foundation::Date effectiveDate;

    friend bool operator==(const Agreement&, const Agreement&) = default;
};

[[nodiscard]] constexpr std::string_view rawValue(Agreement::Kind kind) {
    return kind == Agreement::Kind::termsOfUse ? "ai-terms-of-use" : "ai-privacy-policy";
}

/// Exact, case-sensitive match of a raw value.
[[nodiscard]] constexpr std::optional<Agreement::Kind> agreementKind(std::string_view raw) {
    if (raw == "ai-terms-of-use") {
        return Agreement::Kind::termsOfUse;
    }
    if (raw == "ai-privacy-policy") {
        return Agreement::Kind::privacyPolicy;
    }
    return std::nullopt;
}

} // namespace DravixPlatformService
