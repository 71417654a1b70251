#include <RuvoToolAdapters/InputLanguageSources.hpp>

#include <gtest/gtest.h>

#include <map>

namespace RuvoToolAdapters {
namespace {

using Languages = GetInputLanguagesTool::Languages;
using Map = std::map<std::string, std::string, std::less<>>;

InputLanguageSources sources(Map environment, Map files = {}) {
    return InputLanguageSources(
        [environment = std::move(environment)](std::string_view name) -> std::optional<std::string> {
            auto found = environment.find(name);
            return found == environment.end() ? std::nullopt : std::optional<std::string>(found->second);
        },
        [files = std::move(files)](const std::filesystem::path& path) -> std::optional<std::string> {
            auto found = files.find(path.string());
            return found == files.end() ? std::nullopt : std::optional<std::string>(found->second);
        });
}

TEST(InputLanguageSources, LayoutsGiveTheirFirstLanguageOnceAndTheFirstIsCurrent) {
    struct Case {
        const char* layouts;
        std::optional<std::string> current;
        std::vector<std::string> languages;
    };
    const Case cases[] = {
        {"us,ua", "en", {"en", "uk"}},
        {"us,gb", "en", {"en"}},
        {"nosuchlayout", std::nullopt, {}},
        {"nosuchlayout,de", std::nullopt, {"de"}},
        {" fr , us(intl) ,", "fr", {"fr", "en"}},
        {"", std::nullopt, {}},
    };
    for (const Case& c : cases) {
        const Languages languages = sources({{"XKB_DEFAULT_LAYOUT", c.layouts}, {"LANG", "C"}}).read();
        EXPECT_EQ(languages.current, c.current) << c.layouts;
        EXPECT_EQ(languages.layouts, c.languages) << c.layouts;
    }
    EXPECT_EQ(InputLanguageSources::layoutLanguage("ua"), "uk");
    EXPECT_EQ(InputLanguageSources::layoutLanguage("us(nosuchvariant)"), "en");
}

TEST(InputLanguageSources, WithoutTheVariableTheSystemKeyboardConfigurationNamesTheLayouts) {
    const std::string localed = "Section \"InputClass\"\n        Identifier \"system-keyboard\"\n"
                                "        MatchIsKeyboard \"on\"\n        Option \"XkbLayout\" \"de,ua\"\n"
                                "        Option \"XkbModel\" \"pc105\"\nEndSection\n";
    const std::string debian = "XKBMODEL=\"pc105\"\nXKBLAYOUT=\"fr,us\"\nXKBVARIANT=\",\"\n";
    struct Case {
        const char* name;
        Map environment;
        Map files;
        std::vector<std::string> layouts;
    };
    const Case cases[] = {
        {"localed",
         {},
         {{"/etc/X11/xorg.conf.d/00-keyboard.conf", localed}, {"/etc/default/keyboard", debian}},
         {"de", "ua"}},
        {"Debian's file", {}, {{"/etc/default/keyboard", debian}}, {"fr", "us"}},
        {"the variable wins", {{"XKB_DEFAULT_LAYOUT", "gb"}}, {{"/etc/default/keyboard", debian}}, {"gb"}},
        {"an empty variable counts as unset",
         {{"XKB_DEFAULT_LAYOUT", " "}},
         {{"/etc/default/keyboard", debian}},
         {"fr", "us"}},
        {"nothing configured", {}, {}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sources(c.environment, c.files).configuredLayouts(), c.layouts) << c.name;
    }
}

TEST(InputLanguageSources, PreferredLanguagesAreTagsWithoutCOrRepeats) {
    struct Case {
        Map environment;
        std::vector<std::string> preferred;
    };
    const Case cases[] = {
        {{{"LANGUAGE", "uk:en_GB:en"}, {"LANG", "de_DE.UTF-8"}}, {"uk", "en-GB", "en"}},
        {{{"LANGUAGE", "en_GB.UTF-8:C:en-GB:POSIX:fr"}}, {"en-GB", "fr"}},
        {{{"LANGUAGE", ""}, {"LC_MESSAGES", "pt_BR.UTF-8"}, {"LANG", "de_DE"}}, {"pt-BR"}},
        {{{"LC_ALL", "C.UTF-8"}}, {}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sources(c.environment).preferredLanguages(), c.preferred);
    }
}

} // namespace
} // namespace RuvoToolAdapters
