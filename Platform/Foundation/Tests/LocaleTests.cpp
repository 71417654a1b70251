#include <Platform/Foundation/Locale.hpp>

#include <gtest/gtest.h>

#include <map>

using Platform::Foundation::Locale;

namespace {

TEST(Locale, ReadsPOSIXNamesAndTags) {
    struct Case {
        const char* name;
        std::optional<std::string> language;
        std::optional<std::string> region;
        const char* identifier;
    };
    const Case cases[] = {
        {"en_GB.UTF-8", "en", "GB", "en-GB"},
        {"de_DE@euro", "de", "DE", "de-DE"},
        {"uk", "uk", std::nullopt, "uk"},
        {"en-gb", "en", "GB", "en-GB"},
        {"EN_us", "en", "US", "en-US"},
        {"zh-Hant-TW", "zh", "TW", "zh-TW"},
        {"es_419.UTF-8", "es", "419", "es-419"},
        {"C", std::nullopt, std::nullopt, ""},
        {"C.UTF-8", std::nullopt, std::nullopt, ""},
        {"POSIX", std::nullopt, std::nullopt, ""},
        {"", std::nullopt, std::nullopt, ""},
        {"1x_GB", std::nullopt, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        const Locale locale(c.name);
        EXPECT_EQ(locale.languageCode(), c.language) << c.name;
        EXPECT_EQ(locale.regionCode(), c.region) << c.name;
        EXPECT_EQ(locale.identifier(), c.identifier) << c.name;
    }
}

TEST(Locale, CurrentTakesTheFirstSetOfLCALLLCMESSAGESAndLANG) {
    struct Case {
        std::map<std::string, std::string, std::less<>> variables;
        const char* identifier;
    };
    const Case cases[] = {
        {{{"LC_ALL", "fr_FR.UTF-8"}, {"LC_MESSAGES", "de_DE"}, {"LANG", "en_US"}}, "fr-FR"},
        {{{"LC_ALL", ""}, {"LC_MESSAGES", "de_DE"}, {"LANG", "en_US"}}, "de-DE"},
        {{{"LANG", "en_GB.UTF-8"}}, "en-GB"},
        {{{"LANGUAGE", "uk"}}, ""},
        {{}, ""},
    };
    for (const Case& c : cases) {
        const Locale locale = Locale::current([&](std::string_view name) -> std::optional<std::string> {
            auto found = c.variables.find(name);
            return found == c.variables.end() ? std::nullopt : std::optional<std::string>(found->second);
        });
        EXPECT_EQ(locale.identifier(), c.identifier);
    }
}

} // namespace
