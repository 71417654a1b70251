#pragma once

#include <Platform/Localization/LocalizationOverrideType.hpp>
#include <Platform/Publishers/CurrentValueSubject.hpp>
#include <Platform/Publishers/NotificationCenter.hpp>

namespace Platform::Localization {

/// The process's override, held in memory; safe to use from any thread.
class LocalizationOverride final : public LocalizationOverrideType {
public:
    /// Posts its changes on `center`.
    explicit LocalizationOverride(Publishers::NotificationCenter& center);

    /// The process's override, posting on the default centre.
    [[nodiscard]] static LocalizationOverride& shared();

    [[nodiscard]] std::optional<std::string> overriddenLocalization() const override;
    void setOverriddenLocalization(std::optional<std::string> identifier) override;
    [[nodiscard]] Publishers::AnyPublisher<std::optional<std::string>, Publishers::Never>
    overriddenLocalePublisher() const override;

private:
    Publishers::NotificationCenter& center_;
    Publishers::CurrentValueSubject<std::optional<std::string>, Publishers::Never> value_;
};

} // namespace Platform::Localization
