#pragma once

#include <CapabilityFront/FolderIntelligenceIndexing/FolderIndexDatabaseInfoProviding.hpp>

#include <Platform/SecretStore/GenericPasswordStore.hpp>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace CapabilityFront {

/// Where the read-write folder index lies ("FolderIntelligence"/"index.db" in the data directory) and its key: 32
/// random bytes made on first use and kept in the secret store, never replaced or removed here. Also checks that the
/// index lies in the app container and removes its files on request. Nothing changes after construction.
class FolderIndexDatabaseInfoProvider final : public FolderIndexDatabaseInfoProviding {
public:
    static constexpr const char* keychainService = "com.dravix.Sparrowick.FolderIntelligence.IndexKey";
    static constexpr const char* folderName = "FolderIntelligence";
    static constexpr const char* databaseFileName = "index.db";

    /// Fills the buffer with secure random bytes; false when the generator fails.
    using RandomBytes = std::function<bool(std::span<std::uint8_t>)>;
    /// Removes one file; throws the file system's error.
    using RemoveFile = std::function<void(const std::filesystem::path&)>;

    /// A null store is the user's Secret Service; empty functions are OpenSSL's generator and the file system.
    FolderIndexDatabaseInfoProvider(Platform::Foundation::URL dataDirectory,
                                    Platform::Foundation::URL appContainerDirectory,
                                    std::optional<std::string> keychainAccessGroup,
                                    std::shared_ptr<const Platform::SecretStore::GenericPasswordStore> store = nullptr,
                                    RandomBytes randomBytes = {}, RemoveFile removeFile = {});

    [[nodiscard]] const Platform::Foundation::URL& dataDirectory() const { return dataDirectory_; }
    [[nodiscard]] const Platform::Foundation::URL& appContainerDirectory() const { return appContainerDirectory_; }

    /// Computed on every call; nothing on disk is touched.
    [[nodiscard]] Platform::Foundation::URL databaseURL() const override;
    /// The stored key, or a new one stored first; when another caller stored one meanwhile, that one. Throws
    /// `FolderIndexKeyError` for every failure, and never makes a key when the store cannot be read.
    [[nodiscard]] Platform::Foundation::Data databaseKey() const override;
    /// Whether the database file lies below the app container, symbolic links resolved, comparing whole path
    /// components. Never fails.
    [[nodiscard]] bool isDatabaseInAppContainer() const;
    /// Removes "index.db", then "-wal", "-shm" and "-journal" beside it, skipping missing ones; the first failure
    /// stops and is thrown, earlier removals stay. The folder and the key stay.
    void removeDatabaseFiles() const;

private:
    Platform::Foundation::URL dataDirectory_;
    Platform::Foundation::URL appContainerDirectory_;
    // Both wired to one keychain accessor that lives as long as the provider.
    std::function<std::optional<Platform::Foundation::Data>()> storedKey_;
    std::function<void(const Platform::Foundation::Data&)> storeKey_;
    RandomBytes randomBytes_;
    RemoveFile removeFile_;
};

} // namespace CapabilityFront
