#include <PulseSurvey/BundleFinder.hpp>
#include <PulseSurvey/SurveyTexts.hpp>

#include <Platform/Foundation/Testing/ScopedUserLocale.hpp>

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace PulseSurvey {
namespace {

using Platform::Foundation::Locale;
using Platform::Foundation::Testing::ScopedUserLocale;

PulseConfiguration::LocaleProvider answering(std::optional<Locale> locale) {
    return [locale] { return locale; };
}

TEST(SurveyTexts, TheLanguageCodeAloneChoosesTheTableElseTheUsersLanguageDoes) {
    struct Case {
        const char* name;
        PulseConfiguration::LocaleProvider provider;
        const char* userLocale;
        std::optional<std::string> bundleLanguage;
        const char* submit;
    };
    const Case cases[] = {
        {"Austrian German", answering(Locale("de_AT")), "en_US.UTF-8", "de", "Senden"},
        {"English tag", answering(Locale("en-GB")), "de_DE.UTF-8", "en", "Submit"},
        {"no provider, German user", nullptr, "de_DE.UTF-8", std::nullopt, "Senden"},
        {"no provider, English user", nullptr, "en_US.UTF-8", std::nullopt, "Submit"},
        {"provider answering none", answering(std::nullopt), "de_DE.UTF-8", std::nullopt, "Senden"},
        {"locale without a language", answering(Locale("C")), "de_DE.UTF-8", std::nullopt, "Senden"},
        {"unknown language", answering(Locale("fr_FR")), "de_DE.UTF-8", std::nullopt, "Senden"},
        {"unknown language of the user too", answering(Locale("fr_FR")), "ja_JP.UTF-8", std::nullopt, "Submit"},
    };
    for (const auto& c : cases) {
        ScopedUserLocale user(c.userLocale);
        const auto bundle = localizedBundle(c.provider, BundleFinder::bundle());
        EXPECT_EQ(bundle.language(), c.bundleLanguage) << c.name;
        EXPECT_EQ(makeStrings(bundle).submit, c.submit) << c.name;
    }
}

TEST(SurveyTexts, EveryKeyComesFromTheTableAndAMissingOneShowsItself) {
    const SurveyBundle english(BundleFinder::bundle(), "en");
    EXPECT_EQ(makeStrings(english),
              (SurveyStrings{"Help us improve", "Quick survey", "Strongly disagree", "Strongly agree", "Submit",
                             "Thank you for your feedback!", "Close survey"}));
    EXPECT_EQ(english.localizedString("survey.unknown"), "survey.unknown");

    const SurveyBundle empty(Platform::Foundation::Bundle("/nonexistent/PulseSurvey.resources"), std::nullopt);
    EXPECT_EQ(makeStrings(empty).title, "survey.title");
    EXPECT_EQ(
        makeDefinition("Sparrowick", empty),
        (SurveyDefinition{"survey.question.easeOfUse", "survey.question.featureFit", "survey.feedback.placeholder"}));
}

TEST(SurveyTexts, TheProductNameGoesIntoTheTwoQuestionsOnly) {
    for (const char* language : {"en", "de"}) {
        const SurveyBundle bundle(BundleFinder::bundle(), language);
        // A name that looks like a format stays as written.
        const std::string product = "Brand %s 100%";
        const auto definition = makeDefinition(product, bundle);
        EXPECT_NE(definition.easeOfUseQuestion.find(product), std::string::npos) << language;
        EXPECT_NE(definition.featureFitQuestion.find(product), std::string::npos) << language;
        EXPECT_EQ(definition.openFeedbackPrompt, bundle.localizedString("survey.feedback.placeholder")) << language;
        EXPECT_EQ(definition.openFeedbackPrompt.find("Brand"), std::string::npos) << language;
        const auto strings = makeStrings(bundle);
        for (const auto* text :
             {&strings.title, &strings.windowTitle, &strings.stronglyDisagree, &strings.stronglyAgree, &strings.submit,
              &strings.successTitle, &strings.closeAccessibilityLabel}) {
            EXPECT_EQ(text->find("Brand"), std::string::npos) << language << ": " << *text;
        }
    }
    const SurveyBundle english(BundleFinder::bundle(), "en");
    EXPECT_EQ(makeDefinition("Brand %s 100%", english),
              (SurveyDefinition{"Brand %s 100% is easy to use.", "Brand %s 100% has the features I need.",
                                "Anything else you would like to tell us? (optional)"}));
}

} // namespace
} // namespace PulseSurvey
