#pragma once

#include <PowerUseService/History/EnergyHistory.hpp>

#include <Platform/SQLite/Database.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

namespace PowerUseService::Testing {

/// Why a reader has no energy history to give.
using Reason = EnergyHistory::UnavailableReason;

/// A fresh folder under the system's temporary folder, removed with everything in it.
class TemporaryFolder {
public:
    TemporaryFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "power-log-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~TemporaryFolder() {
        std::error_code ignored;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    [[nodiscard]] const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

/// A file at a fresh path: a database made by running SQL through the project's SQLite layer (closed before it is
/// read), or plain bytes.
class PowerLogFixture {
public:
    enum class Contents { sql, bytes };

    explicit PowerLogFixture(std::string_view contents, Contents kind = Contents::sql)
        : path_((folder_.path() / "power-log.sqlite").string()) {
        if (kind == Contents::bytes) {
            std::ofstream(path_, std::ios::binary) << contents;
            return;
        }
        auto database = Platform::SQLite::Database::open(path_);
        if (!contents.empty()) {
            database->execute(contents);
        }
    }

    [[nodiscard]] const std::string& path() const { return path_; }

private:
    TemporaryFolder folder_;
    std::string path_;
};

} // namespace PowerUseService::Testing
