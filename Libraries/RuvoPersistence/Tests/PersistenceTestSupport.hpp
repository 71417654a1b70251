#pragma once

#include <RuvoPersistence/DatabaseUUID.hpp>

#include <RuvoLoggingCore/Logger.hpp>
#include <RuvoLoggingCore/LoggerDestination.hpp>

#include <Platform/Foundation/Testing/ScopedEnvironmentVariable.hpp>
#include <Platform/Foundation/UUID.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

namespace RuvoPersistence::Testing {

/// A fresh folder under the system's temporary folder, removed with everything in it.
class TemporaryFolder {
public:
    TemporaryFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "persistence-XXXXXX").string();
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

/// Keeps every line logged through the process-wide destinations.
class LogRecorder final : public RuvoLoggingCore::LoggerDestination {
public:
    std::string identifier() const override { return "recorder"; }
    RuvoLoggingCore::LogLevel minimumLogLevel() const override { return RuvoLoggingCore::LogLevel::verbose; }
    void log(std::string_view system, RuvoLoggingCore::LogLevel level, std::string_view message) override {
        std::lock_guard guard(lock_);
        lines_.push_back({std::string(system), level, std::string(message)});
    }

    struct Line {
        std::string system;
        RuvoLoggingCore::LogLevel level;
        std::string message;
    };
    std::vector<Line> lines() {
        std::lock_guard guard(lock_);
        return lines_;
    }
    std::vector<std::string> messages() {
        std::vector<std::string> texts;
        for (const Line& line : lines()) {
            texts.push_back(line.message);
        }
        return texts;
    }

private:
    std::mutex lock_;
    std::vector<Line> lines_; // guarded by lock_
};

/// Installs a `LogRecorder` as the process-wide destination for the test's length, and gives the test a runtime and
/// a state folder of its own, where a store keeps what its file could not take.
class LoggingTest : public ::testing::Test {
protected:
    void SetUp() override {
        RuvoLoggingCore::Logger::bootstrap({recorder});
        runtimeFolder.emplace("XDG_RUNTIME_DIR", runtime.path().c_str());
        stateFolder.emplace("XDG_STATE_HOME", (state.path() / "state").c_str());
    }
    void TearDown() override {
        stateFolder.reset();
        runtimeFolder.reset();
        RuvoLoggingCore::Logger::bootstrap({});
    }
    /// A new recorder in place of the last, for the next case of a table.
    void recordAfresh() {
        recorder = std::make_shared<LogRecorder>();
        RuvoLoggingCore::Logger::bootstrap({recorder});
    }

    std::shared_ptr<LogRecorder> recorder = std::make_shared<LogRecorder>();
    TemporaryFolder runtime;
    TemporaryFolder state;
    std::optional<Platform::Foundation::Testing::ScopedEnvironmentVariable> runtimeFolder;
    std::optional<Platform::Foundation::Testing::ScopedEnvironmentVariable> stateFolder;
};

inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream stream(path, std::ios::binary);
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

inline std::string fixture(const std::string& name) {
    return std::string(RUVO_TEST_DIR) + "/" + name;
}

/// Runs the sqlite3 shell on `database` with `script` as its input and returns what it printed.
inline std::string runShell(const std::filesystem::path& database, const std::string& script) {
    const std::filesystem::path output = database.string() + ".out";
    const std::string command =
        "sqlite3 -bail '" + database.string() + "' < '" + script + "' > '" + output.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    EXPECT_EQ(status, 0) << readFile(output);
    std::string text = readFile(output);
    std::filesystem::remove(output);
    return text;
}

inline DatabaseUUID makeID(const char* text) {
    return DatabaseUUID(*Platform::Foundation::UUID::parse(text));
}

} // namespace RuvoPersistence::Testing
