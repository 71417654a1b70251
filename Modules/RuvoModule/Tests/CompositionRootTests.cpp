#include <RuvoModule/Composition/ModuleConfiguration.hpp>
#include <RuvoModule/Composition/ModuleLogging.hpp>

#include <RuvoHarness/Engine/Paths.hpp>
#include <RuvoLoggingCore/Logger.hpp>

#include <Platform/OSLog/LogSink.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>

namespace RuvoModule {
namespace {

namespace fs = std::filesystem;
using Platform::Foundation::Bundle;
using Platform::Foundation::UserFolders;

/// A scratch folder with a data home and a bundle whose information names `identifier` (none when empty); the
/// harness's data folder is put back afterwards.
struct Scratch {
    explicit Scratch(const std::string& identifier) {
        fs::create_directories(bundleFolder);
        std::ofstream(bundleFolder / "Info.json")
            << (identifier.empty() ? std::string("{}") : "{\"CFBundleIdentifier\": \"" + identifier + "\"}");
    }
    ~Scratch() {
        RuvoHarness::Paths::setDataDir(previous);
        fs::remove_all(root);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    [[nodiscard]] UserFolders folders() const {
        const std::map<std::string, std::string, std::less<>> variables{{"HOME", (root / "home").string()},
                                                                        {"XDG_DATA_HOME", dataHome.string()}};
        return UserFolders([variables](std::string_view name) -> std::optional<std::string> {
            const auto found = variables.find(name);
            return found == variables.end() ? std::nullopt : std::optional<std::string>(found->second);
        });
    }

    Platform::Foundation::URL previous = RuvoHarness::Paths::dataDir();
    fs::path root = fs::temp_directory_path() / ("ruvo-composition-" + std::to_string(::getpid()));
    fs::path dataHome = root / "data";
    fs::path bundleFolder = root / "Host.resources";
};

TEST(ModuleConfiguration, TheHarnessFolderIsUnderTheDataHomeInAFolderNamedLikeTheBundle) {
    for (const bool existing : {false, true}) {
        Scratch scratch("com.example.Host");
        const fs::path expected = scratch.dataHome / "com.example.Host" / ".harness";
        if (existing) {
            fs::create_directories(expected);
        }
        installHarnessDataDirectory(scratch.folders(), Bundle(scratch.bundleFolder));
        EXPECT_TRUE(fs::is_directory(expected)) << existing;
        EXPECT_EQ(RuvoHarness::Paths::dataDir(), Platform::Foundation::URL::fileURL(expected, true)) << existing;
    }
}

TEST(ModuleConfiguration, WithoutAnIdentifierTheHarnessKeepsItsFolder) {
    Scratch scratch("");
    installHarnessDataDirectory(scratch.folders(), Bundle(scratch.bundleFolder));
    EXPECT_EQ(RuvoHarness::Paths::dataDir(), scratch.previous);
    EXPECT_FALSE(fs::exists(scratch.dataHome));
}

TEST(ModuleConfiguration, AFolderThatCannotBeMadeIsStillTheHarnessFolder) {
    Scratch scratch("com.example.Host");
    fs::create_directories(scratch.root);
    std::ofstream(scratch.dataHome) << "a file where the data home should be";
    installHarnessDataDirectory(scratch.folders(), Bundle(scratch.bundleFolder));
    EXPECT_EQ(RuvoHarness::Paths::dataDir(),
              Platform::Foundation::URL::fileURL(scratch.dataHome / "com.example.Host" / ".harness", true));
}

TEST(ModuleConfiguration, TheGatewayAddressComesFromTheEnvironmentOrIsEmpty) {
    EXPECT_EQ(gatewayBaseURL([](std::string_view name) -> std::optional<std::string> {
                  return name == "RUVO_GATEWAY_BASE_URL" ? std::optional<std::string>("https://gw.example/ai")
                                                         : std::nullopt;
              }),
              "https://gw.example/ai");
    EXPECT_EQ(gatewayBaseURL([](std::string_view) { return std::optional<std::string>(); }), "");
}

class RecordingSink final : public Platform::OSLog::LogSink {
public:
    [[nodiscard]] bool isEnabled(std::string_view, std::string_view, Platform::OSLog::LogType) const override {
        return true;
    }
    void write(const Platform::OSLog::LogEntry& entry) override { subsystems.emplace_back(entry.subsystem); }
    std::vector<std::string> subsystems;
};

TEST(ModuleLogging, TheSystemLogComesFirstAndTheHostsSinkOnlyWhenLent) {
    const auto none = moduleLogDestinations(nullptr);
    ASSERT_EQ(none.size(), 1U);
    EXPECT_EQ(none[0]->minimumLogLevel(), RuvoLoggingCore::LogLevel::info);

    std::vector<RuvoModuleInterface::RuvoLogLine> lines;
    const auto system = std::make_shared<RecordingSink>();
    const auto both =
        moduleLogDestinations([&](const RuvoModuleInterface::RuvoLogLine& line) { lines.push_back(line); }, system);
    ASSERT_EQ(both.size(), 2U);
    EXPECT_EQ(both[0]->identifier(), none[0]->identifier());
    EXPECT_EQ(both[1]->identifier(), "host");
    EXPECT_EQ(both[1]->minimumLogLevel(), RuvoLoggingCore::LogLevel::info);

    RuvoLoggingCore::Logger("Tests", both).log(RuvoLoggingCore::LogLevel::info, "hello");
    RuvoLoggingCore::Logger("Tests", both).log(RuvoLoggingCore::LogLevel::verbose, "too quiet");
    EXPECT_EQ(system->subsystems, std::vector<std::string>{"com.dravix.Sparrowick5.Ruvo"});
    ASSERT_EQ(lines.size(), 1U);
    EXPECT_EQ(lines[0].message, "hello");
}

} // namespace
} // namespace RuvoModule
