#include <CapabilityFront/FolderIntelligenceService/FolderIndexDatabaseInfoProvider.hpp>

#include <CapabilityFront/FolderIntelligenceService/FolderIndexDataProtectionKeychain.hpp>
#include <CapabilityFront/FolderIntelligenceService/FolderIndexKeyError.hpp>

#include <openssl/crypto.h>
#include <openssl/rand.h>

#include <vector>

namespace CapabilityFront {

namespace fs = std::filesystem;
using Platform::Foundation::Data;
using Platform::Foundation::URL;

namespace {

/// Standardised, with the symbolic links of its existing prefix resolved, as components.
std::vector<std::string> resolvedComponents(const fs::path& path) {
    std::error_code error;
    fs::path resolved = fs::weakly_canonical(path.lexically_normal(), error);
    if (error) {
        resolved = path.lexically_normal();
    }
    std::vector<std::string> components;
    for (const auto& component : resolved) {
        if (!component.empty()) {
            components.push_back(component.string());
        }
    }
    return components;
}

} // namespace

FolderIndexDatabaseInfoProvider::FolderIndexDatabaseInfoProvider(
    URL dataDirectory, URL appContainerDirectory, std::optional<std::string> keychainAccessGroup,
    std::shared_ptr<const Platform::SecretStore::GenericPasswordStore> store, RandomBytes randomBytes,
    RemoveFile removeFile)
    : dataDirectory_(std::move(dataDirectory)), appContainerDirectory_(std::move(appContainerDirectory)),
      randomBytes_(randomBytes ? std::move(randomBytes) : RandomBytes([](std::span<std::uint8_t> buffer) {
          return RAND_bytes(buffer.data(), static_cast<int>(buffer.size())) == 1;
      })),
      removeFile_(removeFile ? std::move(removeFile) : RemoveFile([](const fs::path& path) { fs::remove(path); })) {
    const auto keychain = std::make_shared<const FolderIndexDataProtectionKeychain>(
        keychainService, std::move(keychainAccessGroup), std::move(store));
    storedKey_ = [keychain] { return keychain->read(); };
    storeKey_ = [keychain](const Data& key) { keychain->add(key); };
}

URL FolderIndexDatabaseInfoProvider::databaseURL() const {
    return dataDirectory_.appendingPathComponent(folderName, true).appendingPathComponent(databaseFileName);
}

Data FolderIndexDatabaseInfoProvider::databaseKey() const {
    const auto unavailable = [] { return FolderIndexKeyError::keychainUnavailable(); };
    std::optional<Data> stored;
    try {
        stored = storedKey_();
    } catch (const FolderIndexKeyError&) {
        throw;
    } catch (...) {
        throw unavailable();
    }
    if (stored) {
        return std::move(*stored);
    }

    std::vector<std::uint8_t> bytes(FolderIndexDataProtectionKeychain::keyLength, 0);
    if (!randomBytes_(bytes)) {
        OPENSSL_cleanse(bytes.data(), bytes.size());
        throw unavailable();
    }
    Data fresh(std::move(bytes));
    try {
        storeKey_(fresh);
        stored = storedKey_();
    } catch (const FolderIndexKeyError&) {
        throw;
    } catch (...) {
        throw unavailable();
    }
    // Another caller's key, stored first, wins.
    return stored ? std::move(*stored) : std::move(fresh);
}

bool FolderIndexDatabaseInfoProvider::isDatabaseInAppContainer() const {
    const std::vector<std::string> container = resolvedComponents(appContainerDirectory_.filePath());
    const URL database = databaseURL();
    std::vector<std::string> file = resolvedComponents(database.filePath().parent_path());
    file.push_back(database.lastPathComponent());
    return file.size() > container.size() && std::equal(container.begin(), container.end(), file.begin());
}

void FolderIndexDatabaseInfoProvider::removeDatabaseFiles() const {
    const fs::path database = databaseURL().filePath();
    const std::vector<fs::path> files = {database, fs::path(database.string() + "-wal"),
                                         fs::path(database.string() + "-shm"),
                                         fs::path(database.string() + "-journal")};
    for (const auto& file : files) {
        std::error_code error;
        if (fs::symlink_status(file, error).type() != fs::file_type::not_found && !error) {
            removeFile_(file);
        }
    }
}

} // namespace CapabilityFront
