#include <Platform/Foundation/UserFolders.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

using Platform::Foundation::UserFolders;

namespace {

UserFolders::Environment environment(std::map<std::string, std::string, std::less<>> values) {
    return [values = std::move(values)](std::string_view name) -> std::optional<std::string> {
        auto found = values.find(name);
        return found == values.end() ? std::nullopt : std::optional<std::string>(found->second);
    };
}

TEST(UserFolders, FallsBackToHomeWhenXDGVariablesAreUnsetOrRelative) {
    UserFolders folders(
        environment({{"HOME", "/home/ada"}, {"XDG_CONFIG_HOME", "relative/config"}, {"XDG_CACHE_HOME", ""}}));
    EXPECT_EQ(folders.home(), "/home/ada");
    EXPECT_EQ(folders.dataHome(), "/home/ada/.local/share");
    EXPECT_EQ(folders.configHome(), "/home/ada/.config");
    EXPECT_EQ(folders.cacheHome(), "/home/ada/.cache");
    EXPECT_EQ(folders.stateHome(), "/home/ada/.local/state");
}

TEST(UserFolders, AbsoluteXDGVariablesWin) {
    UserFolders folders(environment({{"HOME", "/home/ada"},
                                     {"XDG_DATA_HOME", "/data"},
                                     {"XDG_CONFIG_HOME", "/config"},
                                     {"XDG_CACHE_HOME", "/cache"},
                                     {"XDG_STATE_HOME", "/state"}}));
    EXPECT_EQ(folders.dataHome(), "/data");
    EXPECT_EQ(folders.configHome(), "/config");
    EXPECT_EQ(folders.cacheHome(), "/cache");
    EXPECT_EQ(folders.stateHome(), "/state");
}

TEST(UserFolders, SharedDataFoldersKeepTheirOrderAndDropRelativeEntries) {
    using Paths = std::vector<std::filesystem::path>;
    EXPECT_EQ(UserFolders(environment({{"HOME", "/home/ada"}})).dataDirs(), (Paths{"/usr/local/share", "/usr/share"}));
    EXPECT_EQ(UserFolders(environment({{"XDG_DATA_DIRS", "/opt/share::relative:/usr/share"}})).dataDirs(),
              (Paths{"/opt/share", "/usr/share"}));
    EXPECT_EQ(UserFolders(environment({{"XDG_DATA_DIRS", "relative"}})).dataDirs(),
              (Paths{"/usr/local/share", "/usr/share"}));
}

TEST(UserFolders, HomeComesFromThePasswordDatabaseWhenHOMEIsUnsetOrEmpty) {
    EXPECT_EQ(UserFolders(environment({}), "/var/lib/ada").home(), "/var/lib/ada");
    EXPECT_EQ(UserFolders(environment({{"HOME", ""}}), "/var/lib/ada").dataHome(), "/var/lib/ada/.local/share");
}

// With neither HOME nor a password entry there is no home: "/" in its place would make home-relative work (a folder
// index, a home-folder scan) run over the whole disk.
TEST(UserFolders, WithoutHOMEOrAPasswordEntryThereIsNoHome) {
    EXPECT_EQ(UserFolders(environment({})).home(), std::nullopt);
    EXPECT_EQ(UserFolders(environment({{"HOME", ""}}), std::filesystem::path()).home(), std::nullopt);
    const UserFolders homeless(environment({{"XDG_CONFIG_HOME", "/config"}}));
    EXPECT_EQ(homeless.configHome(), "/config");
    EXPECT_EQ(homeless.dataHome(), "/.local/share");
}

TEST(UserFolders, TheRealUsersHomeIgnoresHOME) {
    const char* saved = std::getenv("HOME");
    const std::optional<std::string> before = saved ? std::optional<std::string>(saved) : std::nullopt;
    const auto home = UserFolders::homeOfRealUser();
    ASSERT_TRUE(home.has_value());
    ::setenv("HOME", "/nowhere/else", 1);
    EXPECT_EQ(UserFolders::homeOfRealUser(), home);
    if (before) {
        ::setenv("HOME", before->c_str(), 1);
    } else {
        ::unsetenv("HOME");
    }
    EXPECT_NE(*home, std::filesystem::path("/nowhere/else"));
}

TEST(UserFolders, LooksUpUsersInThePasswordDatabase) {
    EXPECT_EQ(UserFolders::homeOfUser("root"), std::filesystem::path("/root"));
    EXPECT_EQ(UserFolders::homeOfUser("no-such-user-here"), std::nullopt);
}

} // namespace
