#pragma once

#include <Platform/Publishers/AnyPublisher.hpp>

#include <optional>
#include <string>

namespace Platform::Localization {

/// The application's own choice of locale, taking the place of the user's while it is set.
class LocalizationOverrideType {
public:
    virtual ~LocalizationOverrideType() = default;

    /// The overriding locale identifier ("de", "pt_BR"), or none to follow the user's locale.
    [[nodiscard]] virtual std::optional<std::string> overriddenLocalization() const = 0;
    /// Seen by the next read at once; a change also posts `localizationOverrideDidChange`.
    virtual void setOverriddenLocalization(std::optional<std::string> identifier) = 0;
    /// The current override, then each change.
    [[nodiscard]] virtual Publishers::AnyPublisher<std::optional<std::string>, Publishers::Never>
    overriddenLocalePublisher() const = 0;
};

/// Posted with the override as object after each change of it.
inline constexpr const char* localizationOverrideDidChange = "LocalizationOverrideDidChange";

} // namespace Platform::Localization
