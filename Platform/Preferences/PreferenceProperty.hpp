#pragma once

#include <Platform/Preferences/PreferenceStorageType.hpp>
#include <Platform/Preferences/PreferenceValueCoding.hpp>
#include <Platform/Preferences/SettingsStorageProvider.hpp>

#include <memory>
#include <string>
#include <utility>

namespace Platform::Preferences {

template <typename T> class PreferenceProperty;

/// A typed preference: its name in the store, the value read when nothing (or a value of another type) is
/// stored, and its destination. For an optional type nothing stored reads as none.
template <typename T> struct PreferenceKey {
    std::string name;
    T defaultValue{};
    PreferenceDestination destination = PreferenceDestination::Shared;

    /// The key over the configured store of its destination.
    [[nodiscard]] PreferenceProperty<T> asProperty() const;
    /// The current value on subscription, then the value after each write.
    [[nodiscard]] Publishers::AnyPublisher<T, Publishers::Never> publisher() const;
};

template <typename T> class SyncReadablePreferencePropertyType {
public:
    virtual ~SyncReadablePreferencePropertyType() = default;
    [[nodiscard]] virtual T value() const = 0;
};

template <typename T> class PreferencePropertyType : public SyncReadablePreferencePropertyType<T> {
public:
    /// Seen by the next read at once.
    virtual void setValue(const T& value) = 0;
    [[nodiscard]] virtual Publishers::AnyPublisher<T, Publishers::Never> publisher() const = 0;
};

/// A key bound to one store.
template <typename T> class PreferenceProperty final : public PreferencePropertyType<T> {
public:
    PreferenceProperty(std::shared_ptr<PreferenceStorageType> storage, PreferenceKey<T> key)
        : storage_(std::move(storage)), key_(std::move(key)) {}

    [[nodiscard]] T value() const override { return decoded(key_, storage_->storedValue(key_.name)); }
    void setValue(const T& value) override {
        storage_->setStoredValue(key_.name, PreferenceValueCoding<T>::encode(value));
    }
    [[nodiscard]] Publishers::AnyPublisher<T, Publishers::Never> publisher() const override {
        return storage_->storedValuePublisher(key_.name).map(
            [key = key_](const std::optional<Foundation::JSONValue>& stored) { return decoded(key, stored); });
    }
    [[nodiscard]] const PreferenceKey<T>& key() const { return key_; }

private:
    static T decoded(const PreferenceKey<T>& key, const std::optional<Foundation::JSONValue>& stored) {
        if (!stored) {
            return key.defaultValue;
        }
        if (auto value = PreferenceValueCoding<T>::decode(*stored)) {
            return std::move(*value);
        }
        return key.defaultValue;
    }

    std::shared_ptr<PreferenceStorageType> storage_;
    PreferenceKey<T> key_;
};

template <typename T> PreferenceProperty<T> PreferenceKey<T>::asProperty() const {
    return PreferenceProperty<T>(SettingsStorageProvider::shared().storage(destination), *this);
}

template <typename T> Publishers::AnyPublisher<T, Publishers::Never> PreferenceKey<T>::publisher() const {
    return asProperty().publisher();
}

} // namespace Platform::Preferences
