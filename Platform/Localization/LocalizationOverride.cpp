#include <Platform/Localization/LocalizationOverride.hpp>

namespace Platform::Localization {

LocalizationOverride::LocalizationOverride(Publishers::NotificationCenter& center)
    : center_(center), value_(std::nullopt) {}

LocalizationOverride& LocalizationOverride::shared() {
    static LocalizationOverride instance(Publishers::NotificationCenter::defaultCenter());
    return instance;
}

std::optional<std::string> LocalizationOverride::overriddenLocalization() const {
    return value_.value();
}

void LocalizationOverride::setOverriddenLocalization(std::optional<std::string> identifier) {
    // No lock across the send and the post: observers may set the override again from their callbacks.
    if (value_.value() == identifier) {
        return;
    }
    value_.send(identifier);
    center_.post(localizationOverrideDidChange, this);
}

Publishers::AnyPublisher<std::optional<std::string>, Publishers::Never>
LocalizationOverride::overriddenLocalePublisher() const {
    return value_.eraseToAnyPublisher();
}

} // namespace Platform::Localization
