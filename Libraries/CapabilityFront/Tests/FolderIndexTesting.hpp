#pragma once

#include <CapabilityFront/FolderIntelligenceIndexing/FolderIndexDatabaseInfoProviding.hpp>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

namespace CapabilityFront::Testing {

/// A fresh folder under the system's temporary folder, removed with everything in it.
class TemporaryFolder {
public:
    TemporaryFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "folder-index-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~TemporaryFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    [[nodiscard]] const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

/// A printable 32-byte key made for the tests, so the sqlcipher shell can open the files with PRAGMA key.
inline const std::string testKeyText = "folder-index-test-key-0123456789";

/// The index file "index.db" in a folder "FolderIntelligence" of `root`, opened with `key`; throws instead of giving
/// a key when `keyFails`.
class TestInfoProvider final : public FolderIndexDatabaseInfoProviding {
public:
    explicit TestInfoProvider(const std::filesystem::path& root, std::string key = testKeyText, bool keyFails = false)
        : url_(Platform::Foundation::URL::fileURL(root / "FolderIntelligence" / "index.db")), key_(std::move(key)),
          keyFails_(keyFails) {}

    [[nodiscard]] Platform::Foundation::URL databaseURL() const override { return url_; }
    [[nodiscard]] Platform::Foundation::Data databaseKey() const override {
        if (keyFails_) {
            throw std::runtime_error("no key in the keychain");
        }
        return Platform::Foundation::Data::fromString(key_);
    }

private:
    Platform::Foundation::URL url_;
    std::string key_;
    bool keyFails_;
};

} // namespace CapabilityFront::Testing
