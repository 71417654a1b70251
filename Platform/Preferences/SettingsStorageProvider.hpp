#pragma once

#include <Platform/Preferences/PreferenceStorageType.hpp>

#include <memory>
#include <mutex>

namespace Platform::Preferences {

/// Where a key's value is kept. Only the shared store exists.
enum class PreferenceDestination { Shared };

/// The process's preference stores. The host configures it once at start; "SettingsStorageConfigured" is posted
/// on the default notification centre when it first becomes configured.
class SettingsStorageProvider {
public:
    static constexpr const char* configuredNotification = "SettingsStorageConfigured";

    [[nodiscard]] static SettingsStorageProvider& shared();

    /// Installs the shared store; a later call replaces it without posting again.
    void configure(std::shared_ptr<PreferenceStorageType> storage);
    [[nodiscard]] bool isConfigured() const;
    /// Throws `PreferencesError` while not configured: a write before then would otherwise be lost.
    [[nodiscard]] std::shared_ptr<PreferenceStorageType> storage(PreferenceDestination destination) const;

private:
    SettingsStorageProvider() = default;

    mutable std::mutex mutex_;
    // Guarded by mutex_.
    std::shared_ptr<PreferenceStorageType> shared_;
};

} // namespace Platform::Preferences
