/*
 * Keeps the process-wide preference store behind one mutex; users get shared ownership of it, or
 * an exception until one is installed.
 */
#include <Platform/Preferences/SettingsStorageProvider.hpp>

#include <Platform/Preferences/PreferencesError.hpp>
#include <Platform/Publishers/NotificationCenter.hpp>

namespace Platform::Preferences {

SettingsStorageProvider& SettingsStorageProvider::shared() {
    static SettingsStorageProvider provider;
    return provider;
}

void SettingsStorageProvider::configure(std::shared_ptr<PreferenceStorageType> storage) {
    if (!storage) {
        throw PreferencesError("the settings storage cannot be configured without a store");
    }
    bool first = false;
    {
        std::lock_guard lock(mutex_);
        // Tested and replaced under one lock, so of two racing first calls just one posts.
        first = shared_ == nullptr;
        shared_ = std::move(storage);
    }
    // Posted after the lock is released: an observer calling `storage()` during the post would
    // otherwise deadlock.
    if (first) {
        Publishers::NotificationCenter::defaultCenter().post(configuredNotification);
    }
}

bool SettingsStorageProvider::isConfigured() const {
    std::lock_guard lock(mutex_);
    return shared_ != nullptr;
}

std::shared_ptr<PreferenceStorageType> SettingsStorageProvider::storage(PreferenceDestination) const {
    std::lock_guard lock(mutex_);
    if (!shared_) {
        throw PreferencesError("the settings storage is used before it is configured");
    }
    // The returned copy keeps a replaced store alive for its holder.
    return shared_;
}

} // namespace Platform::Preferences
