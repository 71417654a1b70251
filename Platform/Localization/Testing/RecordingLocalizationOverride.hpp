#pragma once

#include <Platform/Localization/LocalizationOverrideType.hpp>
#include <Platform/Publishers/CurrentValueSubject.hpp>
#include <Platform/Publishers/NotificationCenter.hpp>

#include <mutex>
#include <vector>

namespace Platform::Localization::Testing {

/// An in-memory override that keeps every identifier it was given, in order.
class RecordingLocalizationOverride final : public LocalizationOverrideType {
public:
    explicit RecordingLocalizationOverride(Publishers::NotificationCenter& center) : center_(center) {}

    [[nodiscard]] std::optional<std::string> overriddenLocalization() const override { return value_.value(); }
    void setOverriddenLocalization(std::optional<std::string> identifier) override {
        {
            std::lock_guard lock(mutex_);
            sets_.push_back(identifier);
        }
        if (value_.value() == identifier) {
            return;
        }
        value_.send(identifier);
        center_.post(localizationOverrideDidChange, this);
    }
    [[nodiscard]] Publishers::AnyPublisher<std::optional<std::string>, Publishers::Never>
    overriddenLocalePublisher() const override {
        return value_.eraseToAnyPublisher();
    }

    /// Every identifier handed to `setOverriddenLocalization`, repeats included.
    [[nodiscard]] std::vector<std::optional<std::string>> sets() const {
        std::lock_guard lock(mutex_);
        return sets_;
    }

private:
    Publishers::NotificationCenter& center_;
    Publishers::CurrentValueSubject<std::optional<std::string>, Publishers::Never> value_{std::nullopt};
    mutable std::mutex mutex_;
    // Guarded by mutex_.
    std::vector<std::optional<std::string>> sets_;
};

} // namespace Platform::Localization::Testing
