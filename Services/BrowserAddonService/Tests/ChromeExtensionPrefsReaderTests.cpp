#include <BrowserAddonService/BrowserAddon.hpp>
#include <BrowserAddonService/BrowserAddonStatus.hpp>
#include <BrowserAddonService/ChromeExtensionPrefsReader.hpp>

#include <Platform/FileKeeper/LinuxFileKeeperService.hpp>
#include <Platform/FileKeeper/Testing/ScopedFilePermissionChecks.hpp>

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace BrowserAddonService {
namespace {

using Platform::Foundation::URL;
using Reading = ChromeExtensionPrefsReading;

const std::string id(BrowserAddon::chromeExtensionID);

/// A temporary home whose browser folder the test fills with profiles and preference files.
class FixtureHome {
public:
    FixtureHome() {
        std::string pattern = (std::filesystem::temp_directory_path() / "browseraddon-XXXXXX").string();
        path_ = std::filesystem::canonical(::mkdtemp(pattern.data()));
    }
    ~FixtureHome() {
        std::error_code ignored;
        std::filesystem::permissions(chrome(), std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(path_);
    }
    FixtureHome(const FixtureHome&) = delete;
    FixtureHome& operator=(const FixtureHome&) = delete;

    [[nodiscard]] std::filesystem::path chrome() const { return path_ / ".config/google-chrome"; }
    /// Parents are made as needed.
    void addFile(const std::string& relative, const std::string& contents) const {
        std::filesystem::create_directories((chrome() / relative).parent_path());
        std::ofstream(chrome() / relative, std::ios::binary) << contents;
    }
    void addFolder(const std::string& relative) const { std::filesystem::create_directories(chrome() / relative); }

    [[nodiscard]] Reading read() const {
        const auto folder = BrowserAddon::chromeSupportDirectory(
            URL::fileURL(path_, true), [](std::string_view) { return std::optional<std::string>(); });
        return ChromeExtensionPrefsReader(folder, id, std::make_shared<Platform::FileKeeper::LinuxFileKeeperService>())
            .read();
    }

private:
    std::filesystem::path path_;
};

/// Preferences JSON with the extension's settings entry (members as JSON text, none for no entry) and the pins.
std::string preferences(std::optional<std::string> entry, std::vector<std::string> pinned = {}) {
    std::string json = R"({"browser": {"window": 1}, "extensions": {)";
    json += R"("settings": {"aaaabbbbccccddddeeeeffffgggghhhh": {"location": 1})";
    if (entry) {
        json += ", \"" + id + "\": {" + *entry + "}";
    }
    json += "}, \"pinned_extensions\": [";
    for (std::size_t index = 0; index < pinned.size(); ++index) {
        json += (index ? ", \"" : "\"") + pinned[index] + "\"";
    }
    return json + "]}}";
}

TEST(ChromeExtensionPrefsReader, ReadsEveryProfilesTwoFilesTogether) {
    struct Case {
        const char* name;
        /// Relative path under the browser folder → contents.
        std::map<std::string, std::string> files;
        Reading expected;
    };
    const std::string enabled = R"("location": 1, "state": 1)";
    const std::vector<Case> cases{
        {"enabled and pinned", {{"Default/Preferences", preferences(enabled, {id})}}, Reading::installed(true)},
        {"enabled, another extension pinned",
         {{"Default/Preferences", preferences(enabled, {"aaaabbbbccccddddeeeeffffgggghhhh"})}},
         Reading::installed(false)},
        {"state 0", {{"Default/Preferences", preferences(R"("location": 1, "state": 0)", {id})}}, Reading::disabled()},
        {"non-empty disable_reasons",
         {{"Default/Preferences", preferences(R"("path": "x", "state": 1, "disable_reasons": [1])")}},
         Reading::disabled()},
        {"non-zero disable_reasons",
         {{"Default/Preferences", preferences(R"("path": "x", "disable_reasons": 8)")}},
         Reading::disabled()},
        {"empty disable_reasons",
         {{"Default/Preferences", preferences(R"("location": 1, "disable_reasons": [])")}},
         Reading::installed(false)},
        {"disable_reasons 0",
         {{"Default/Preferences", preferences(R"("location": 1, "disable_reasons": 0)")}},
         Reading::installed(false)},
        {"values of other types are ignored",
         {{"Default/Preferences", preferences(R"("location": null, "state": "0", "disable_reasons": {"a": 1})")}},
         Reading::installed(false)},
        {"only a state", {{"Default/Preferences", preferences(R"("state": 1)", {id})}}, Reading::notFound()},
        {"an entry that is no object",
         {{"Default/Preferences", R"({"extensions": {"settings": {")" + id + R"(": 1}}})"}},
         Reading::notFound()},
        {"A enabled unpinned, B disabled",
         {{"Default/Preferences", preferences(enabled)},
          {"Profile 1/Preferences", preferences(R"("location": 1, "state": 0)")}},
         Reading::installed(false)},
        {"A unpinned, B pinned",
         {{"Default/Preferences", preferences(enabled)}, {"Profile 1/Preferences", preferences(enabled, {id})}},
         Reading::installed(true)},
        {"pin only in Secure Preferences",
         {{"Default/Preferences", preferences(enabled)},
          {"Default/Secure Preferences", R"({"extensions": {"pinned_extensions": [")" + id + R"("]}})"}},
         Reading::installed(true)},
        {"disabled in Secure Preferences",
         {{"Default/Preferences", preferences(enabled, {id})},
          {"Default/Secure Preferences", R"({"extensions": {"settings": {")" + id + R"(": {"state": 0}}}})"}},
         Reading::disabled()},
        {"pins of other types are ignored",
         {{"Default/Preferences", preferences(enabled)},
          {"Default/Secure Preferences", R"({"extensions": {"pinned_extensions": [7, {"id": ")" + id + R"("}]}})"}},
         Reading::installed(false)},
        {"only System Profile and Guest Profile",
         {{"System Profile/Preferences", preferences(enabled)}, {"Guest Profile/Preferences", preferences(enabled)}},
         Reading::notFound()},
        {"a non-JSON Preferences alone", {{"Default/Preferences", "{not json"}}, Reading::unreadable()},
        {"a top-level array", {{"Default/Preferences", "[1, 2]"}}, Reading::unreadable()},
        {"unreadable beside disabled",
         {{"Default/Preferences", "{"}, {"Profile 1/Preferences", preferences(R"("location": 1, "state": 0)")}},
         Reading::disabled()},
        {"unreadable beside enabled",
         {{"Default/Preferences", "{"}, {"Profile 1/Preferences", preferences(enabled, {id})}},
         Reading::installed(true)},
        {"unreadable beside not installed",
         {{"Default/Secure Preferences", "nope"}, {"Profile 1/Preferences", preferences(std::nullopt)}},
         Reading::unreadable()},
        {"files and profiles without preferences",
         {{"Local State", "{}"}, {"Default/History", "x"}},
         Reading::notFound()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FixtureHome home;
        home.addFolder("");
        for (const auto& [path, contents] : c.files) {
            home.addFile(path, contents);
        }
        EXPECT_EQ(home.read(), c.expected);
    }
}

TEST(ChromeExtensionPrefsReader, TellsAMissingBrowserFolderFromAnUnlistableOne) {
    FixtureHome home;
    EXPECT_EQ(home.read(), Reading::notFound());
    home.addFolder("");
    EXPECT_EQ(home.read(), Reading::notFound()) << "no profiles at all";
    std::filesystem::remove(home.chrome());
    std::ofstream(home.chrome()) << "a file where the folder should be";
    EXPECT_EQ(home.read(), Reading::unreadable());
}

TEST(ChromeExtensionPrefsReader, ABrowserFolderWithoutReadPermissionIsUnreadable) {
    FixtureHome home;
    home.addFile("Default/Preferences", preferences(R"("location": 1)"));
    std::filesystem::permissions(home.chrome(), std::filesystem::perms::none);
    const Platform::FileKeeper::Testing::ScopedFilePermissionChecks checked;
    EXPECT_EQ(home.read(), Reading::unreadable());
}

TEST(BrowserAddonStatus, AnUnknownReadingCountsAsInstalledOnceTheExtensionHasConnected) {
    struct Case {
        Reading reading;
        std::optional<bool> installedIfKnown;
        BrowserAddonStatus connected;
        BrowserAddonStatus notConnected;
    };
    const Case cases[] = {
        {Reading::installed(true), true, BrowserAddonStatus::installed(true), BrowserAddonStatus::installed(true)},
        {Reading::installed(false), true, BrowserAddonStatus::installed(false), BrowserAddonStatus::installed(false)},
        {Reading::disabled(), false, BrowserAddonStatus::installed(std::nullopt), BrowserAddonStatus::notInstalled()},
        {Reading::notFound(), false, BrowserAddonStatus::installed(std::nullopt), BrowserAddonStatus::notInstalled()},
        {Reading::unreadable(), std::nullopt, BrowserAddonStatus::installed(std::nullopt),
         BrowserAddonStatus::notInstalled()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.reading.kind()));
        EXPECT_EQ(c.reading.isInstalledIfKnown(), c.installedIfKnown);
        EXPECT_EQ(BrowserAddonStatus::resolve(c.reading, true), c.connected);
        EXPECT_EQ(BrowserAddonStatus::resolve(c.reading, false), c.notConnected);
        int calls = 0;
        EXPECT_EQ(Reading::isInstalledIfKnown(true,
                                              [&] {
                                                  ++calls;
                                                  return c.reading;
                                              }),
                  c.installedIfKnown);
        EXPECT_EQ(Reading::isInstalledIfKnown(false,
                                              [&] {
                                                  ++calls;
                                                  return c.reading;
                                              }),
                  false);
        EXPECT_EQ(calls, 1) << "a browser that is not installed is never read";
    }
}

TEST(BrowserAddon, TheBrowserFolderIsTheXDGConfigFoldersGoogleChrome) {
    struct Case {
        std::optional<std::string> xdgConfigHome;
        std::string expected;
    };
    const Case cases[] = {
        {std::nullopt, "/home/ada/.config/google-chrome"},
        {"", "/home/ada/.config/google-chrome"},
        {"relative/config", "/home/ada/.config/google-chrome"},
        {"/srv/config", "/srv/config/google-chrome"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xdgConfigHome.value_or("<unset>"));
        const URL folder = BrowserAddon::chromeSupportDirectory(
            URL::fileURL("/home/ada", true), [&](std::string_view name) -> std::optional<std::string> {
                if (name == "HOME") {
                    return "/elsewhere";
                }
                return name == "XDG_CONFIG_HOME" ? c.xdgConfigHome : std::nullopt;
            });
        EXPECT_EQ(folder, URL::fileURL(c.expected, true));
    }
    EXPECT_EQ(BrowserAddon::chromeBundleIdentifier, "com.google.Chrome");
    EXPECT_EQ(BrowserAddon::chromeExtensionID.size(), 32u);
    EXPECT_TRUE(BrowserAddon::chromeExtensionID.find_first_not_of("abcdefghijklmnop") == std::string_view::npos);
}

} // namespace
} // namespace BrowserAddonService
